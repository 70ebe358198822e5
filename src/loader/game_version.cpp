/*
 * Reads a version number out of a Windows executable without loading or running it. read_version
 * drives the work over a ByteSource, which is memory or an open file: read_headers finds the
 * resource table and the sections, then a Reader descends the resource tree through type, id and
 * language to a data entry, whose first bytes hold the version. Reads are bounds-checked, and a
 * failure comes back as a GameVersionProblem naming the stage that stopped.
 */
#include "loader/game_version.h"

#include "platform/read_only_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vantrell {

// The upper bound is exclusive: SUPPORTED_GAME_BELOW itself is not supported.
bool is_supported_game_version(const VersionNumber& version) {
    return version >= SUPPORTED_GAME_LOWEST && version < SUPPORTED_GAME_BELOW;
}

namespace {

//----------------------------------------------------------------------------------------------
// Where the bytes come from: memory or a file read piece by piece.

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Exactly out.size() bytes at offset; false when any of them is past the end.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        // Written as a subtraction because offset plus length could wrap. With 100 bytes, offset
        // 90 and length 20, 20 exceeds the 10 left and the read is refused; the first test keeps
        // the subtraction from going below zero.
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
        // memcpy must not be given null pointers even for zero bytes, and an empty span may hold
        // one.
        if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

class FileSource final : public ByteSource {
public:
    explicit FileSource(const platform::ReadOnlyFile& file) : file_(file) {}
    std::uint64_t size() const override { return file_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        if (offset > file_.size() || out.size() > file_.size() - offset) return false;
        return file_.read_at(offset, out);
    }

private:
    // Not owned: the file has to outlive this source.
    const platform::ReadOnlyFile& file_;
};

// Built byte by byte, so neither the host's byte order nor alignment matters. The bytes 50 45 00
// 00 give 0x00004550. Each byte is widened first, as shifting a promoted int by 24 could reach the
// sign bit.
std::uint32_t little_u32(const std::uint8_t* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::optional<std::uint32_t> read_u32(const ByteSource& source, std::uint64_t offset) {
    std::array<std::uint8_t, 4> b{};
    if (!source.read(offset, b)) return std::nullopt;
    return little_u32(b.data());
}

std::optional<std::uint16_t> read_u16(const ByteSource& source, std::uint64_t offset) {
    std::array<std::uint8_t, 2> b{};
    if (!source.read(offset, b)) return std::nullopt;
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

//----------------------------------------------------------------------------------------------
// The PE headers: where the resource table is, and how addresses map to file offsets.

struct Section {
    std::uint32_t virtual_address = 0;
    std::uint32_t raw_size = 0;
    std::uint32_t raw_offset = 0;
};

struct Headers {
    std::uint32_t resource_rva = 0;
    std::vector<Section> sections;
};

// The resource table is the third entry, counted from 0, of the optional header's data
// directories.
constexpr std::uint32_t RESOURCE_DIRECTORY_INDEX = 2;

struct HeadersRead {
    std::optional<Headers> headers;
    GameVersionProblem problem = GameVersionProblem::None;
};

// Follows the chain of offsets from the DOS header to the PE signature, the COFF header, the
// optional header and the section table. Each step needs a value from the one before, so the first
// unreadable one ends the walk.
HeadersRead read_headers(const ByteSource& source) {
    constexpr GameVersionProblem CUT = GameVersionProblem::HeadersCut;
    std::array<std::uint8_t, 2> mz{};
    if (!source.read(0, mz) || mz[0] != 'M' || mz[1] != 'Z')
        return {std::nullopt, GameVersionProblem::NotWindowsProgram};
    // The DOS header keeps the file offset of the PE signature at 0x3C.
    const auto pe = read_u32(source, 0x3C);
    const auto signature = pe ? read_u32(source, *pe) : std::nullopt;
    // "PE" and two zero bytes, read as a little-endian number.
    if (!signature || *signature != 0x00004550) return {std::nullopt, GameVersionProblem::NotWindowsProgram};

    // Widened to 64 bits so that a huge offset in a damaged file runs past the end instead of
    // wrapping back into it.
    const std::uint64_t coff = std::uint64_t{*pe} + 4;
    // The COFF header is 20 bytes long, with the section count at 2 and the optional header's size
    // at 16.
    const auto section_count = read_u16(source, coff + 2);
    const auto optional_size = read_u16(source, coff + 16);
    const std::uint64_t optional = coff + 20;
    const auto magic = read_u16(source, optional);
    if (!section_count || !optional_size || !magic) return {std::nullopt, CUT};

    std::uint64_t count_at = 0;
    // The directory count sits later in PE32+ because several of its fields are 8 bytes wide
    // instead of 4.
    switch (*magic) {
    case 0x10B: count_at = 92; break;   // PE32
    case 0x20B: count_at = 108; break;  // PE32+
    default: return {std::nullopt, GameVersionProblem::HeadersDamaged};
    }
    const std::uint64_t directories_at = count_at + 4;
    const std::uint64_t resource_entry = directories_at + 8 * RESOURCE_DIRECTORY_INDEX;
    const auto directory_count = read_u32(source, optional + count_at);
    if (!directory_count) return {std::nullopt, CUT};
    // The header must both declare the entry and be long enough to hold it. For PE32+ the entry
    // starts at 108 + 4 + 16 = 128, so the optional header needs at least 136 bytes.
    if (*directory_count <= RESOURCE_DIRECTORY_INDEX || resource_entry + 8 > *optional_size) {
        return {std::nullopt, GameVersionProblem::NoResources};
    }
    const auto resource_rva = read_u32(source, optional + resource_entry);
    if (!resource_rva) return {std::nullopt, CUT};
    if (*resource_rva == 0) return {std::nullopt, GameVersionProblem::NoResources};

    Headers headers;
    headers.resource_rva = *resource_rva;
    // The section table starts where the optional header's stated size ends, whatever its magic
    // suggests.
    const std::uint64_t table = optional + *optional_size;
    // The cap bounds the work a damaged count can cause. Sections beyond it are ignored, and
    // addresses inside them will not resolve.
    const std::uint32_t sections = std::min<std::uint32_t>(*section_count, MAX_PE_SECTIONS);
    for (std::uint32_t i = 0; i < sections; ++i) {
        const std::uint64_t at = table + 40ull * i;
        const auto address = read_u32(source, at + 12);
        const auto raw_size = read_u32(source, at + 16);
        const auto raw_offset = read_u32(source, at + 20);
        if (!address || !raw_size || !raw_offset) return {std::nullopt, CUT};
        // Compared in 64 bits, as two 32-bit values can add up past 32 bits. This tells a file cut
        // off in its contents from one cut off in its headers.
        if (std::uint64_t{*raw_offset} + *raw_size > source.size()) {
            return {std::nullopt, GameVersionProblem::SectionsCut};
        }
        headers.sections.push_back({*address, *raw_size, *raw_offset});
    }
    return {std::move(headers), {}};
}

// File offset of `length` bytes at a relative virtual address, when one section holds them all.
std::optional<std::uint64_t> file_offset(const Headers& headers, std::uint64_t rva, std::uint64_t length) {
    for (const Section& section : headers.sections) {
        if (rva < section.virtual_address) continue;
        const std::uint64_t inside = rva - section.virtual_address;
        // For a section at address 0x3000 with 0x200 bytes at file offset 0x1400, address 0x3010
        // maps to 0x1410. Asking for 0x200 bytes there fails, since 0x1F0 remain. Only bytes
        // stored in the file count, not the zero-filled tail a section may have in memory.
        if (inside > section.raw_size || length > section.raw_size - inside) continue;
        return std::uint64_t{section.raw_offset} + inside;
    }
    return std::nullopt;
}

//----------------------------------------------------------------------------------------------
// The resource tree: type, then name or id, then language.

constexpr std::uint32_t HIGH_BIT = 0x80000000u;
constexpr GameVersionProblem OUTSIDE = GameVersionProblem::ResourcesOutside;
constexpr GameVersionProblem DAMAGED = GameVersionProblem::ResourcesDamaged;

// Walks the tree with offsets relative to the start of the resource table. An empty result has two
// meanings, told apart by problem: None means the thing sought is not there, any other value means
// the tree could not be read. source and headers are references and must outlive the reader.
struct Reader {
    const ByteSource& source;
    const Headers& headers;
    GameVersionProblem problem = GameVersionProblem::None;

    // Reads `length` bytes at an address relative to the resource table's start.
    bool read_at(std::uint64_t relative, std::span<std::uint8_t> out) {
        const auto offset = file_offset(headers, std::uint64_t{headers.resource_rva} + relative, out.size());
        if (!offset || !source.read(*offset, out)) {
            problem = OUTSIDE;
            return false;
        }
        return true;
    }

    std::optional<std::uint32_t> u32_at(std::uint64_t relative) {
        std::array<std::uint8_t, 4> b{};
        if (!read_at(relative, b)) return std::nullopt;
        return little_u32(b.data());
    }

    // Is the entry's name the string `wanted`? Resource names compare without regard to case.
    std::optional<bool> name_is(std::uint32_t name_offset, std::string_view wanted) {
        // A resource name is a 16-bit length followed by that many UTF-16 units, without a
        // terminator. An empty result means it could not be read, false that it is another name.
        std::array<std::uint8_t, 2> length_bytes{};
        if (!read_at(name_offset, length_bytes)) return std::nullopt;
        const std::size_t length = static_cast<std::size_t>(length_bytes[0] | length_bytes[1] << 8);
        if (length != wanted.size()) return false;
        std::array<std::uint8_t, 2 * 64> chars{};
        // Keeps the read below within the buffer, which holds 64 units.
        if (length > 64) return false;
        if (!read_at(std::uint64_t{name_offset} + 2, std::span(chars).first(2 * length))) return std::nullopt;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned unit = chars[2 * i] | chars[2 * i + 1] << 8;
            // Only the entry's letters are raised to upper case, so wanted must already be upper
            // case: a stored "v" (0x76) becomes 0x56 and matches "V".
            const unsigned upper = unit >= 'a' && unit <= 'z' ? unit - ('a' - 'A') : unit;
            if (upper != static_cast<unsigned char>(wanted[i])) return false;
        }
        return true;
    }

    // The two raw words of an entry. With the high bit set, name is the offset of a string,
    // otherwise it is an id; with the high bit set, target is the offset of a subdirectory,
    // otherwise of a data entry.
    struct Entry {
        std::uint32_t name = 0;
        std::uint32_t target = 0;
    };

    // The entries of the directory at `relative`: named ones first, then ids.
    std::optional<std::vector<Entry>> entries(std::uint64_t relative) {
        std::array<std::uint8_t, 16> head{};
        if (!read_at(relative, head)) return std::nullopt;
        // The 16-byte directory header ends with the two counts. 2 named entries and 3 ids mean 5
        // entries, so 40 bytes follow.
        const std::uint32_t named = head[12] | head[13] << 8;
        const std::uint32_t ids = head[14] | head[15] << 8;
        // Checked before anything is allocated from these counts.
        if (named + ids > MAX_RESOURCE_ENTRIES) {
            problem = DAMAGED;
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes(8 * std::size_t{named + ids});
        if (!read_at(relative + 16, bytes)) return std::nullopt;
        std::vector<Entry> out(named + ids);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = {little_u32(&bytes[8 * i]), little_u32(&bytes[8 * i + 4])};
        }
        return out;
    }

    // The subdirectory of the entry matching the type name or the id; none when absent.
    std::optional<std::uint32_t> find_type(std::uint64_t directory, std::string_view type_name) {
        const auto list = entries(directory);
        if (!list) return std::nullopt;
        for (const Entry& entry : *list) {
            // Entries with a numeric id are passed over, as their name word is not an offset to
            // read from.
            if (!(entry.name & HIGH_BIT)) continue;
            const auto match = name_is(entry.name & ~HIGH_BIT, type_name);
            // One unreadable name ends the search; problem is already set, so the caller does not
            // take this for an absent type.
            if (!match) return std::nullopt;
            if (*match) return subdirectory(entry);
        }
        return std::nullopt;
    }

    std::optional<std::uint32_t> find_id(std::uint64_t directory, std::uint32_t id) {
        const auto list = entries(directory);
        if (!list) return std::nullopt;
        for (const Entry& entry : *list) {
            if (!(entry.name & HIGH_BIT) && entry.name == id) return subdirectory(entry);
        }
        return std::nullopt;
    }

    // Used at the levels where another directory must follow, so a data entry here counts as
    // damage. A target of 0x80000018 gives offset 0x18.
    std::optional<std::uint32_t> subdirectory(const Entry& entry) {
        if (!(entry.target & HIGH_BIT)) {
            problem = DAMAGED;
            return std::nullopt;
        }
        return entry.target & ~HIGH_BIT;
    }
};

// Every return carries either a version or the problem that prevented one.
GameVersionRead read_version(const ByteSource& source) {
    const HeadersRead read = read_headers(source);
    if (!read.headers) return {std::nullopt, read.problem};
    Reader reader{source, *read.headers, {}};
    constexpr GameVersionProblem MISSING = GameVersionProblem::NoVersionResource;

    const auto type = reader.find_type(0, VERSION_RESOURCE_TYPE);
    // If the reader recorded no problem, the tree was readable and simply has no such type. The id
    // lookup below makes the same distinction.
    if (!type) return {std::nullopt, reader.problem == GameVersionProblem::None ? MISSING : reader.problem};
    const auto languages = reader.find_id(*type, VERSION_RESOURCE_ID);
    if (!languages) return {std::nullopt, reader.problem == GameVersionProblem::None ? MISSING : reader.problem};
    // Any language will do: the game ships one.
    const auto list = reader.entries(*languages);
    if (!list) return {std::nullopt, reader.problem};
    if (list->empty()) return {std::nullopt, MISSING};
    const std::uint32_t data_entry = list->front().target;
    // The reverse of the rule in subdirectory: below the language level there must be data, not
    // another directory.
    if (data_entry & HIGH_BIT) return {std::nullopt, DAMAGED};

    // A data entry begins with the address of the data, followed by its size.
    const auto data_rva = reader.u32_at(data_entry);
    const auto data_size = data_rva ? reader.u32_at(std::uint64_t{data_entry} + 4) : std::nullopt;
    if (!data_size) return {std::nullopt, reader.problem};
    // Tested before the fixed-size read, which could otherwise take in bytes that belong to
    // whatever follows the resource.
    if (*data_size < VERSION_RESOURCE_MIN_SIZE) return {std::nullopt, GameVersionProblem::VersionResourceShort};
    std::array<std::uint8_t, VERSION_RESOURCE_MIN_SIZE> params{};
    // The address in a data entry is relative to the image, not to the resource table, so it goes
    // to file_offset directly instead of through reader.read_at.
    const auto offset = file_offset(*read.headers, *data_rva, params.size());
    if (!offset || !source.read(*offset, params)) return {std::nullopt, OUTSIDE};
    // The parts are stored last first: bytes 4, 5 and 6 holding 1, 0 and 2 make version 2.0.1.
    return {VersionNumber{{params[6], params[5], params[4]}}, {}};
}

}  // namespace

GameVersionRead read_game_version(std::span<const std::uint8_t> exe) { return read_version(MemorySource(exe)); }

// file lives until read_version returns, as FileSource requires. Only the headers and the few
// resource records needed are read, not the whole executable.
GameVersionRead read_game_version_file(const std::filesystem::path& exe) {
    const auto file = platform::ReadOnlyFile::open(exe);
    if (!file) return {std::nullopt, GameVersionProblem::CannotOpen};
    return read_version(FileSource(*file));
}

}  // namespace vantrell
