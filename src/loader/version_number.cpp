/*
 * Parses dotted version numbers, compares them numerically and writes them back as text.
 */
#include "loader/version_number.h"

#include <algorithm>

namespace vantrell {

// Compares numbers, not text, so 2.10 is greater than 2.9. The shorter one is padded with zeros:
// 1.2 against 1.2.1 is decided by 0 against 1.
std::strong_ordering VersionNumber::operator<=>(const VersionNumber& other) const {
    const std::size_t count = std::max(parts.size(), other.parts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t mine = i < parts.size() ? parts[i] : 0;
        const std::uint32_t theirs = i < other.parts.size() ? other.parts[i] : 0;
        if (mine != theirs) return mine <=> theirs;
    }
    return std::strong_ordering::equal;
}

std::string VersionNumber::text() const {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '.';
        out += std::to_string(parts[i]);
    }
    return out;
}

std::optional<VersionNumber> parse_version_number(std::string_view text) {
    // Cuts at the first "-" or "+", so a suffix may hold anything, dots included.
    if (const std::size_t suffix = text.find_first_of("-+"); suffix != std::string_view::npos) {
        text = text.substr(0, suffix);
    }
    VersionNumber version;
    std::size_t pos = 0;
    for (;;) {
        std::size_t digits = 0;
        std::uint32_t part = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Nine digits reach 999999999, which fits in 32 bits; ten could overflow part.
            if (++digits > 9) return std::nullopt;
            part = part * 10 + static_cast<std::uint32_t>(text[pos] - '0');
            ++pos;
        }
        // Refuses empty text, "v2", "2..1" and a trailing dot as in "2.", since each part needs a
        // digit.
        if (digits == 0) return std::nullopt;
        version.parts.push_back(part);
        if (pos == text.size()) return version;
        if (text[pos] != '.') return std::nullopt;
        ++pos;
    }
}

}  // namespace vantrell
