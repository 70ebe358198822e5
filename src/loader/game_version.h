#pragma once
// The game's version, read from its executable's resources without loading or running it: the
// resource of type "USER_DEFINED_PARAMS" with id 108 holds the version in bytes 4 to 6
// (patch, minor, major).

#include "loader/version_number.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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

// Why an executable gives no version.
enum class GameVersionProblem : std::uint8_t {
    None,                  // the version was read
    CannotOpen,            // the file cannot be opened
    NotWindowsProgram,     // no MZ or PE signature
    HeadersCut,            // the file ends inside its headers
    HeadersDamaged,        // an optional header of no known kind
    NoResources,           // no resource directory
    SectionsCut,           // the file ends before its sections do
    ResourcesOutside,      // the resource table points outside the file
    ResourcesDamaged,      // the resource table contradicts itself
    NoVersionResource,     // no USER_DEFINED_PARAMS resource 108
    VersionResourceShort,  // shorter than VERSION_RESOURCE_MIN_SIZE
};

struct GameVersionRead {
    std::optional<VersionNumber> version;                   // major.minor.patch
    GameVersionProblem problem = GameVersionProblem::None;  // why there is none; None when there is
};

// From an executable's bytes in memory.
GameVersionRead read_game_version(std::span<const std::uint8_t> exe);
// From the file, reading only the headers and the resource tables it needs.
GameVersionRead read_game_version_file(const std::filesystem::path& exe);

}  // namespace vantrell
