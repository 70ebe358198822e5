#pragma once
// Dotted version numbers ("2.0.1") as mods and the game write them, compared part by part.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

struct VersionNumber {
    std::vector<std::uint32_t> parts;  // at least one

    // Numeric, part by part; missing parts count as 0, so 2.0 equals 2.0.0.
    std::strong_ordering operator<=>(const VersionNumber& other) const;
    bool operator==(const VersionNumber& other) const { return (*this <=> other) == 0; }
    std::string text() const;  // the parts joined by dots
};

// Digits separated by dots, optionally followed by a "-" or "+" suffix that is ignored (so
// 2.0.1-beta compares as 2.0.1). Anything else, or a part over nine digits, gives none.
std::optional<VersionNumber> parse_version_number(std::string_view text);

}  // namespace vantrell
