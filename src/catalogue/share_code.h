#pragma once
// Share codes: a selection as one line of text a player can paste into a chat, and back.
//
// A code is "VT1-" followed by base64url (no padding) of a body and its CRC-16. The body names
// sigils and traits by their game ids, never by catalogue positions, so a code stays valid when a
// later release reorders or grows the catalogue. Version 1 body, ids little-endian as in the
// game's tables:
//
//   flags        u8: bit 0 gacha mode, bit 1 sigils only, bit 2 pins follow, bit 3 pool follows,
//                bit 4 exclusions follow; bits 5-7 zero
//   picks        count u8, then count sigil ids (u32), in list order
//   [pins]       ceil(count / 8) bytes, bit (j % 8) of byte j / 8 set when pick j is pinned, then
//                one trait id (u32) per pinned pick, in list order
//   [pool]       count u8 (at least 1), then count sigil ids of the gacha pool, in catalogue order
//   [exclusions] count u8 (at least 1), then count trait ids excluded from the rolls, in trait order
//   checksum     CRC-16 (polynomial 0x1021, start 0xFFFF, most significant bit first) of the body,
//                big-endian
//
// A pick is pinned exactly when the game is told its second trait: a trait of its pool, or the
// game's none id for the entry whose leftover second trait this program removes. That tells the
// two entries sharing one sigil id ("Immortal Shell+" and its "(with Crabvestment Returns)"
// variant) apart by what the game receives, not by where they stand in the catalogue.
//
// A single changed character alters at most six neighbouring bits of the body and checksum, a
// burst that a CRC of degree 16 always detects; the unused low bits of the last character must be
// zero, so a change there is refused as well.

#include "catalogue/selection.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell {

inline constexpr std::string_view SHARE_CODE_PREFIX = "VT";
inline constexpr unsigned SHARE_CODE_VERSION = 1;
// Longest text decode_share_code looks at; the largest possible selection's code (every entry
// picked and pinned, every eligible one in the pool, every trait excluded) has 2,830 characters.
inline constexpr std::size_t SHARE_CODE_MAX_TEXT = 4096;

// The code of a selection's content (see selection_content). Pool flags on entries the gacha
// never rolls (not gacha-eligible) are left out, written and read: they change nothing the game
// receives.
std::string encode_share_code(const Selection& selection);

enum class ShareCodeProblem : std::uint8_t {
    NotACode,        // does not start with "VT<version>-"
    NewerFormat,     // a format version above SHARE_CODE_VERSION: `version`
    Damaged,         // a character that base64url has not, a wrong checksum, or a body that does not parse
    UnknownSigil,    // a sigil id this catalogue does not hold: `sigil_id`
    UnknownTrait,    // a trait id none of the 72 traits has: `trait_id`
    TraitNotInPool,  // a known trait pinned on a sigil that cannot roll it here: `sigil_id`, `trait_id`
    TooLong,         // more than SHARE_CODE_MAX_TEXT bytes
};

struct ShareCodeFailure {
    ShareCodeProblem problem = ShareCodeProblem::NotACode;
    unsigned version = 0;
    std::uint32_t sigil_id = 0;
    std::uint32_t trait_id = 0;

    bool operator==(const ShareCodeFailure&) const = default;
};

struct ShareCodeDecode {
    std::optional<Selection> selection{};  // set on success
    ShareCodeFailure failure{};            // meaningful when there is no selection

    bool ok() const { return selection.has_value(); }
};

// Reads a code. White space anywhere in the text is skipped (a chat may wrap a long code). The
// selection's picks are closed (not being edited) and keep the code's order; a second pick of
// the same catalogue entry is left out, as when the settings file is read. A code with no pick
// gives an empty pick list.
ShareCodeDecode decode_share_code(std::string_view text);

}  // namespace vantrell
