#pragma once
// The byte layout of a fuzz input: data.i followed by any number of data.N files.
//   u32 LE  length of data.i, then its bytes
//   repeated: u8 N, u32 LE length, then the bytes of data.N
// A length running past the end takes what is left.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace vantrell::fuzz {

struct FuzzInput {
    std::span<const std::uint8_t> index;
    std::map<unsigned, std::span<const std::uint8_t>> archives;
};

inline std::uint32_t take_u32(std::span<const std::uint8_t>& in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && !in.empty(); ++i) {
        v |= static_cast<std::uint32_t>(in.front()) << (8 * i);
        in = in.subspan(1);
    }
    return v;
}

inline std::span<const std::uint8_t> take(std::span<const std::uint8_t>& in, std::uint32_t length) {
    const std::size_t n = length < in.size() ? length : in.size();
    const auto out = in.first(n);
    in = in.subspan(n);
    return out;
}

inline FuzzInput split_fuzz_input(std::span<const std::uint8_t> in) {
    FuzzInput out;
    out.index = take(in, take_u32(in));
    while (!in.empty()) {
        const unsigned number = in.front();
        in = in.subspan(1);
        out.archives[number] = take(in, take_u32(in));
    }
    return out;
}

inline void append_record(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace vantrell::fuzz
