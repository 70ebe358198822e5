// Share codes: the body's layout and the checksum are described in the header. Base64url and the
// CRC are a few lines each, written here rather than taken from a library.

#include "catalogue/share_code.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <vector>

namespace vantrell {

namespace {

// Turns a Selection into a text code and back. The encoder writes flags, a pick count and sigil
// ids, then the optional pins, pool and exclusions, adds a checksum and puts the base64url text
// behind a prefix and version. The decoder checks prefix, version and checksum before parse_body
// splits the bytes, and only then looks the ids up in the catalogue. Ids are stored instead of
// table positions, so reordering the tables does not by itself change what a code names. Both
// directions must keep the same field order and flag bits.
constexpr std::uint8_t FLAG_GACHA_MODE = 1 << 0;
constexpr std::uint8_t FLAG_SIGIL_ONLY = 1 << 1;
constexpr std::uint8_t FLAG_PINS = 1 << 2;
constexpr std::uint8_t FLAG_POOL = 1 << 3;
constexpr std::uint8_t FLAG_EXCLUSIONS = 1 << 4;
// parse_body rejects a body with a bit outside this mask, so a new flag has to be added here too.
constexpr std::uint8_t KNOWN_FLAGS = FLAG_GACHA_MODE | FLAG_SIGIL_ONLY | FLAG_PINS | FLAG_POOL | FLAG_EXCLUSIONS;
// Counts take one byte in the body, which caps them at 255.
constexpr std::size_t MAX_COUNT = std::numeric_limits<std::uint8_t>::max();

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Works from the high bit down. The nonzero start value makes leading zero bytes change the
// result.
std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : bytes) {
        crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::string base64url(std::span<const std::uint8_t> bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::uint8_t byte : bytes) {
        // Bits already written drift up and fall off the top; only the low bits still counted in
        // the bit counter matter.
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += ALPHABET[(buffer >> bits) & 0x3F];
        }
    }
    // Two or four bits may be left, and they are filled with zeros on the right without any '='
    // padding. The single byte 0xFF becomes "_w": six ones, then 11 widened to 110000, which is
    // 48.
    if (bits > 0) out += ALPHABET[(buffer << (6 - bits)) & 0x3F];
    return out;
}

// None for a character outside the alphabet, a length no byte string encodes to, or unused bits
// of the last character that are not zero (the encoder writes zeros, and a checksum over the
// bytes would not see them).
std::optional<std::vector<std::uint8_t>> from_base64url(std::string_view text) {
    // One character beyond a group of four carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const std::size_t value = ALPHABET.find(c);
        if (value == std::string_view::npos) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
        // Keeps just the bits not yet output, so after the loop the buffer holds only the filler
        // bits, tested below.
        buffer &= (1u << bits) - 1;
    }
    if (buffer != 0) return std::nullopt;
    return out;
}

// Low byte first, matching Reader::u32: 0x01020304 is stored as 04 03 02 01.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The trait the game is told for a pick, or none when the game rolls it or keeps its own.
std::optional<std::uint32_t> pinned_trait_id(const Pick& pick) {
    const SigilDef& entry = SIGIL_CATALOGUE[pick.index];
    // Removed is written as an explicit pin because another entry can share the sigil id; without
    // it, decoding would choose that plain entry.
    if (entry.second_trait == SecondTraitKind::Removed) return NONE_ID;
    if (const TraitDef* trait = resolve_sub_choice(entry, pick.sub)) return trait->trait_id;
    return std::nullopt;
}

// Reads the body front to back; any read past its end marks it short.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t u8() {
        if (pos_ + 1 > bytes_.size()) return fail();
        return bytes_[pos_++];
    }
    std::uint32_t u32() {
        if (pos_ + 4 > bytes_.size()) return fail();
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * i);
        return value;
    }
    // Bytes left over after the last field fail this as much as missing ones do.
    bool complete() const { return !short_ && pos_ == bytes_.size(); }
    bool short_read() const { return short_; }

private:
    // Jumping to the end makes every later read fail too, so callers may carry on with zeros and
    // check once at the end through complete().
    std::uint8_t fail() {
        short_ = true;
        pos_ = bytes_.size();
        return 0;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool short_ = false;
};

// The body's fields with ids still unresolved.
struct Body {
    std::uint8_t flags = 0;
    std::vector<std::uint32_t> pick_sigils;
    // Runs parallel to pick_sigils; an empty element means the pick had no pin.
    std::vector<std::optional<std::uint32_t>> pick_traits;
    std::vector<std::uint32_t> pool;
    std::vector<std::uint32_t> excluded;
};

std::optional<Body> parse_body(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    Body body;
    body.flags = in.u8();
    if ((body.flags & ~KNOWN_FLAGS) != 0) return std::nullopt;
    const std::size_t count = in.u8();
    // The count may promise more than the bytes hold, so the loop stops at the first short read.
    for (std::size_t i = 0; i < count && !in.short_read(); ++i) body.pick_sigils.push_back(in.u32());
    body.pick_traits.assign(body.pick_sigils.size(), std::nullopt);
    if ((body.flags & FLAG_PINS) != 0) {
        std::vector<bool> pinned(count, false);
        bool any = false;
        // The pin bitmap has one bit per pick, lowest bit first. With 10 picks it takes two bytes,
        // and bits 2 to 7 of the second must be zero.
        for (std::size_t byte = 0; byte < (count + 7) / 8; ++byte) {
            const std::uint8_t bits = in.u8();
            for (std::size_t bit = 0; bit < 8; ++bit) {
                if ((bits & (1u << bit)) == 0) continue;
                if (byte * 8 + bit >= count) return std::nullopt;  // a pin for no pick
                pinned[byte * 8 + bit] = true;
                any = true;
            }
        }
        if (!any && !in.short_read()) return std::nullopt;  // the encoder sets the flag only with pins
        // Ids follow for pinned picks only, in pick order. Without a short read exactly count
        // sigils were read, so pick_traits[i] is in range.
        for (std::size_t i = 0; i < count && !in.short_read(); ++i)
            if (pinned[i]) body.pick_traits[i] = in.u32();
    }
    // A section flag promises at least one element.
    const auto read_ids = [&](std::uint8_t flag, std::vector<std::uint32_t>& ids) {
        if ((body.flags & flag) == 0) return true;
        const std::size_t n = in.u8();
        for (std::size_t i = 0; i < n && !in.short_read(); ++i) ids.push_back(in.u32());
        // A count that could not be read comes back as 0 and is refused here as well.
        return n > 0;
    };
    // Both calls advance the same reader, so the pool has to be read before the exclusions, as the
    // encoder writes them.
    if (!read_ids(FLAG_POOL, body.pool) || !read_ids(FLAG_EXCLUSIONS, body.excluded)) return std::nullopt;
    if (!in.complete()) return std::nullopt;
    return body;
}

std::optional<std::size_t> trait_by_id(std::uint32_t id) {
    for (std::size_t i = 0; i < ALL_TRAITS.size(); ++i)
        if (ALL_TRAITS[i].trait_id == id) return i;
    return std::nullopt;
}

// The entry of a sigil id that the game is given as is: not the one whose leftover trait is
// removed, where an id has both; else the first of the id.
std::optional<std::size_t> plain_entry(std::uint32_t id) {
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i) {
        if (SIGIL_CATALOGUE[i].sigil_id != id) continue;
        if (SIGIL_CATALOGUE[i].second_trait != SecondTraitKind::Removed) return i;
        if (!first) first = i;
    }
    return first;
}

// When failure is set, pick is only a default value and must not be used.
struct PickOrFailure {
    Pick pick;
    std::optional<ShareCodeFailure> failure;
};

// No pin selects the plain entry with a random second trait, NONE_ID selects the entry whose trait
// is removed, and any other id must be found in the pool of an entry with this sigil id.
PickOrFailure resolve_pick(std::uint32_t sigil_id, std::optional<std::uint32_t> trait_id) {
    const std::optional<std::size_t> plain = plain_entry(sigil_id);
    if (!plain) return {{}, ShareCodeFailure{.problem = ShareCodeProblem::UnknownSigil, .sigil_id = sigil_id}};
    if (!trait_id) return {Pick{*plain, 0, false}, std::nullopt};
    const ShareCodeFailure not_in_pool{
        .problem = ShareCodeProblem::TraitNotInPool, .sigil_id = sigil_id, .trait_id = *trait_id};
    // This marker is handled ahead of the trait lookup, since it stands for a removed trait and
    // not for one to be searched by name.
    if (*trait_id == NONE_ID) {
        for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i)
            if (SIGIL_CATALOGUE[i].sigil_id == sigil_id && SIGIL_CATALOGUE[i].second_trait == SecondTraitKind::Removed)
                return {Pick{i, 0, false}, std::nullopt};
        return {{}, not_in_pool};
    }
    const std::optional<std::size_t> trait = trait_by_id(*trait_id);
    if (!trait) return {{}, ShareCodeFailure{.problem = ShareCodeProblem::UnknownTrait, .trait_id = *trait_id}};
    // Entries sharing a sigil id are tried in turn, as a position of 0 means this entry's pool
    // lacks the trait. The choice number is worked out afresh from the current pool, so a pool
    // whose order changed still gives the right trait.
    for (std::size_t i = 0; i < SIGIL_CATALOGUE.size(); ++i) {
        if (SIGIL_CATALOGUE[i].sigil_id != sigil_id) continue;
        if (const SubChoice sub = pool_position(SIGIL_CATALOGUE[i], ALL_TRAITS[*trait].name))
            return {Pick{i, sub, false}, std::nullopt};
    }
    return {{}, not_in_pool};
}

ShareCodeDecode failed(ShareCodeFailure failure) { return ShareCodeDecode{std::nullopt, failure}; }
ShareCodeDecode failed(ShareCodeProblem problem) { return failed(ShareCodeFailure{.problem = problem}); }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string encode_share_code(const Selection& selection) {
    const std::size_t count = std::min(selection.picks.size(), MAX_COUNT);  // at most 168 distinct entries
    std::vector<std::optional<std::uint32_t>> pins;
    // Pins stay aligned with the picks by index, which the bitmap below relies on.
    for (std::size_t i = 0; i < count; ++i) pins.push_back(pinned_trait_id(selection.picks[i]));
    const bool any_pin = std::any_of(pins.begin(), pins.end(), [](const auto& pin) { return pin.has_value(); });

    std::vector<std::uint32_t> pool;
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i)
        if (selection.gacha_pool[i] && SIGIL_CATALOGUE[i].gacha_eligible) pool.push_back(SIGIL_CATALOGUE[i].sigil_id);
    // Only forbidden traits are written; the decoder starts from the default mask and clears those
    // named.
    std::vector<std::uint32_t> excluded;
    for (std::size_t i = 0; i < TRAIT_COUNT; ++i)
        if (selection.trait_allowed[i] == 0) excluded.push_back(ALL_TRAITS[i].trait_id);

    std::uint8_t flags = 0;
    if (selection.gacha_mode) flags |= FLAG_GACHA_MODE;
    if (selection.sigil_only) flags |= FLAG_SIGIL_ONLY;
    // The section flags follow from the contents, so a flagged section is never empty, which
    // parse_body would reject.
    if (any_pin) flags |= FLAG_PINS;
    if (!pool.empty()) flags |= FLAG_POOL;
    if (!excluded.empty()) flags |= FLAG_EXCLUSIONS;

    std::vector<std::uint8_t> body{flags, static_cast<std::uint8_t>(count)};
    for (std::size_t i = 0; i < count; ++i) put_u32(body, SIGIL_CATALOGUE[selection.picks[i].index].sigil_id);
    if (any_pin) {
        // Rounds up to whole bytes: 9 picks need (9 + 7) / 8 = 2, and pick 8 sets bit 0 of the
        // second byte.
        std::vector<std::uint8_t> bits((count + 7) / 8, 0);
        for (std::size_t i = 0; i < count; ++i)
            if (pins[i]) bits[i / 8] = static_cast<std::uint8_t>(bits[i / 8] | (1u << (i % 8)));
        body.insert(body.end(), bits.begin(), bits.end());
        for (const auto& pin : pins)
            if (pin) put_u32(body, *pin);
    }
    // Fewer than 256 of either: 155 gacha-eligible entries, 72 traits.
    if (!pool.empty()) {
        body.push_back(static_cast<std::uint8_t>(pool.size()));
        for (std::uint32_t id : pool) put_u32(body, id);
    }
    if (!excluded.empty()) {
        body.push_back(static_cast<std::uint8_t>(excluded.size()));
        for (std::uint32_t id : excluded) put_u32(body, id);
    }
    // The checksum covers the body but not the prefix or version. It is stored high byte first,
    // unlike the ids, and the decoder reads it that way.
    const std::uint16_t crc = crc16(body);
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    body.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return std::string(SHARE_CODE_PREFIX) + std::to_string(SHARE_CODE_VERSION) + "-" + base64url(body);
}

ShareCodeDecode decode_share_code(std::string_view text) {
    // The limit applies to the raw text, so whitespace counts towards it even though it is dropped
    // next.
    if (text.size() > SHARE_CODE_MAX_TEXT) return failed(ShareCodeProblem::TooLong);
    std::string code;
    for (char c : text)
        if (!is_space(c)) code += c;

    std::string_view rest = code;
    if (!rest.starts_with(SHARE_CODE_PREFIX)) return failed(ShareCodeProblem::NotACode);
    rest.remove_prefix(SHARE_CODE_PREFIX.size());
    if (rest.empty() || !is_digit(rest.front())) return failed(ShareCodeProblem::NotACode);
    // From here on the text is one of ours, damaged or not.
    std::size_t digits = 0;
    while (digits < rest.size() && is_digit(rest[digits])) ++digits;
    // The length test comes first so that rest[digits] is never read past the end. A leading zero
    // is refused, which rules out version 0 and spellings such as "01".
    if (digits == rest.size() || rest[digits] != '-' || rest.front() == '0') return failed(ShareCodeProblem::Damaged);
    unsigned version = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const unsigned digit = static_cast<unsigned>(rest[i] - '0');
        // Holds an oversized version at the maximum instead of letting it wrap to a small,
        // accepted number. With 32-bit unsigned, 429496729 followed by 6 exceeds 4294967289 / 10 =
        // 429496728 and saturates.
        if (version > (std::numeric_limits<unsigned>::max() - digit) / 10) {
            version = std::numeric_limits<unsigned>::max();
            break;
        }
        version = version * 10 + digit;
    }
    // Decided before the body is touched, so a code in a newer layout is reported as newer and not
    // as damaged.
    if (version > SHARE_CODE_VERSION)
        return failed(ShareCodeFailure{.problem = ShareCodeProblem::NewerFormat, .version = version});
    rest.remove_prefix(digits + 1);

    const std::optional<std::vector<std::uint8_t>> bytes = from_base64url(rest);
    // The last two bytes are the checksum; with fewer, the subtraction below would wrap around.
    if (!bytes || bytes->size() < 2) return failed(ShareCodeProblem::Damaged);
    const std::span<const std::uint8_t> body(bytes->data(), bytes->size() - 2);
    const std::uint16_t stored = static_cast<std::uint16_t>(((*bytes)[bytes->size() - 2] << 8) | bytes->back());
    if (crc16(body) != stored) return failed(ShareCodeProblem::Damaged);
    const std::optional<Body> parsed = parse_body(body);
    if (!parsed) return failed(ShareCodeProblem::Damaged);

    Selection selection;
    // A default Selection already holds one open pick, which would otherwise show up in every
    // decoded list.
    selection.picks.clear();
    selection.gacha_mode = (parsed->flags & FLAG_GACHA_MODE) != 0;
    selection.sigil_only = (parsed->flags & FLAG_SIGIL_ONLY) != 0;
    for (std::size_t i = 0; i < parsed->pick_sigils.size(); ++i) {
        const PickOrFailure resolved = resolve_pick(parsed->pick_sigils[i], parsed->pick_traits[i]);
        // One id that cannot be resolved fails the whole decode; no partial selection is returned.
        if (resolved.failure) return failed(*resolved.failure);
        // Only the catalogue index is compared, so when two picks name the same entry with
        // different traits, the first one and its trait stay.
        const bool taken = std::any_of(selection.picks.begin(), selection.picks.end(),
                                       [&](const Pick& p) { return p.index == resolved.pick.index; });
        if (!taken) selection.picks.push_back(resolved.pick);
    }
    for (std::uint32_t id : parsed->pool) {
        // Pool ids carry no pin, so an id with several entries marks its plain one.
        const std::optional<std::size_t> entry = plain_entry(id);
        if (!entry) return failed(ShareCodeFailure{.problem = ShareCodeProblem::UnknownSigil, .sigil_id = id});
        // The encoder leaves these out; one a later release lets the gacha roll changes nothing here.
        if (SIGIL_CATALOGUE[*entry].gacha_eligible) selection.gacha_pool[*entry] = true;
    }
    for (std::uint32_t id : parsed->excluded) {
        const std::optional<std::size_t> trait = trait_by_id(id);
        if (!trait) return failed(ShareCodeFailure{.problem = ShareCodeProblem::UnknownTrait, .trait_id = id});
        selection.trait_allowed[*trait] = 0;
    }
    return ShareCodeDecode{std::move(selection), {}};
}

}  // namespace vantrell
