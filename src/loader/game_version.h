#pragma once
// The game's version, read from its executable's resources without loading or running it: the
// resource of type "USER_DEFINED_PARAMS" with id 108 holds the version in bytes 4 to 6
// (patch, minor, major).

#include "loader/version_number.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrell {

inline constexpr std::string_view VERSION_RESOURCE_TYPE = "USER_DEFINED_PARAMS";
inline constexpr std::uint32_t VERSION_RESOURCE_ID = 108;
inline constexpr std::size_t VERSION_RESOURCE_MIN_SIZE = 0x10;

// Entries looked at in one resource directory; executables have a few dozen at most.
inline constexpr std::uint32_t MAX_RESOURCE_ENTRIES = 4096;
// Sections looked at; the format allows 96.
inline constexpr std::uint32_t MAX_PE_SECTIONS = 96;

// The game versions this release's table layouts are made for: 2.0.x (Endless Ragnarok).
inline const VersionNumber SUPPORTED_GAME_LOWEST{{2, 0, 0}};
inline const VersionNumber SUPPORTED_GAME_BELOW{{2, 1, 0}};
inline constexpr std::string_view SUPPORTED_GAME_TEXT = "2.0.x";
bool is_supported_game_version(const VersionNumber& version);

struct GameVersionRead {
    std::optional<VersionNumber> version;  // major.minor.patch
    std::string problem;                   // why there is none ("it has no resources"); empty otherwise
};

// From an executable's bytes in memory.
GameVersionRead read_game_version(std::span<const std::uint8_t> exe);
// From the file, reading only the headers and the resource tables it needs.
GameVersionRead read_game_version_file(const std::filesystem::path& exe);

}  // namespace vantrell
