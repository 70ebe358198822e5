// libFuzzer target: share codes, text pasted from a chat. A selection read from any text has its
// picks closed and in the catalogue, and its code reads back as the same selection.

#include "catalogue/share_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrell;
    const ShareCodeDecode decode = decode_share_code({reinterpret_cast<const char*>(data), size});
    if (!decode.ok()) return 0;
    for (const Pick& pick : decode.selection->picks) {
        if (pick.editing || pick.index >= SIGIL_COUNT) __builtin_trap();
    }
    const std::string code = encode_share_code(*decode.selection);
    const ShareCodeDecode again = decode_share_code(code);
    if (!again.ok() || *again.selection != *decode.selection) __builtin_trap();
    return 0;
}
