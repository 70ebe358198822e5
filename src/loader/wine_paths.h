#pragma once
// Paths as a Windows program under Wine or Proton writes them ("Z:\home\deck\...", "C:\users\..."),
// and the same paths on this system. A prefix holds drive C: in its drive_c folder and gives
// every drive letter a link in its dosdevices folder; Z: is normally the whole file system.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

struct WineDrive {
    char letter = 'c';  // lower-case
    std::filesystem::path folder;

    bool operator==(const WineDrive&) const = default;
};

struct WinePrefix {
    std::filesystem::path folder;   // the prefix: holds drive_c and dosdevices
    std::vector<WineDrive> drives;  // by letter
};

// The prefix in this folder with its drives as its dosdevices links give them. C: and Z: are
// drive_c and the file system's root when their links are missing, as Wine makes them.
WinePrefix read_wine_prefix(const std::filesystem::path& folder);

// A drive path split up: "Z:\home\deck\a.exe" gives 'z' and {"home", "deck", "a.exe"}. Both
// slashes separate; empty parts and "." are dropped and ".." goes up one, as Windows reads a full
// path. None for anything else (a relative path, a share "\\server\x", a path without a drive).
struct DrivePath {
    char letter = 'c';  // lower-case
    std::vector<std::string> parts;

    bool operator==(const DrivePath&) const = default;
};
std::optional<DrivePath> parse_drive_path(std::string_view text);

// Where a program in the prefix finds this drive path; a part spelled in another case than on
// disk takes the disk's spelling (Windows programs do not care how they spell a name). Parts
// past the first one that is not there are kept as written. None when the text is not a drive
// path or the prefix has no such drive.
std::optional<std::filesystem::path> local_path(const WinePrefix& prefix, std::string_view windows_path);

// The name a program in the prefix knows a path of this system by: under the drive whose folder
// holds it most closely. An absolute path always has one, Z: at least; none for a relative one.
std::optional<std::string> windows_path(const WinePrefix& prefix, const std::filesystem::path& local);

}  // namespace vantrell
