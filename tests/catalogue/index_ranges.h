#pragma once
// Index lists written the way the catalogue's tables state them: "0 to 5 and 8 to 10".

#include <cstddef>
#include <numeric>
#include <vector>

namespace vantrell::test {

inline std::vector<std::size_t> range(std::size_t first, std::size_t last) {
    std::vector<std::size_t> out(last - first + 1);
    std::iota(out.begin(), out.end(), first);
    return out;
}

inline std::vector<std::size_t> join(std::vector<std::size_t> a, const std::vector<std::size_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace vantrell::test
