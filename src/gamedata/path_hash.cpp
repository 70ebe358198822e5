#include "gamedata/path_hash.h"

// Header-only use of libxxhash, so the Windows build needs no compiled copy.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace vantrell {

std::string normalise_game_path(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::uint64_t hash_game_path(std::string_view path) {
    const std::string normal = normalise_game_path(path);
    return XXH64(normal.data(), normal.size(), 0);
}

}  // namespace vantrell
