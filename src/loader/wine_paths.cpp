/*
 * Translates between Windows paths and local paths through the drives of a Wine prefix.
 * read_wine_prefix builds the drive table from dosdevices, and local_path and windows_path both
 * look paths up in it, in opposite directions. parse_drive_path is plain text work that local_path
 * relies on. Drive letters are kept in lower case inside the table and raised when a Windows path
 * is written.
 */
#include "loader/wine_paths.h"

#include "platform/platform.h"

#include <algorithm>

namespace vantrell {
namespace {

constexpr std::size_t MAX_DOS_DEVICES = 256;  // a prefix has a few dozen at most

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The parts of a path, without the empty one a trailing separator leaves.
std::vector<std::filesystem::path> parts_of(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> parts;
    for (const auto& part : path.lexically_normal()) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// Expects a lower-case letter. The pointer leads into prefix.drives, so it is good until that
// vector changes.
const WineDrive* drive_of(const WinePrefix& prefix, char letter) {
    const auto found = std::find_if(prefix.drives.begin(), prefix.drives.end(),
                                    [letter](const WineDrive& drive) { return drive.letter == letter; });
    return found == prefix.drives.end() ? nullptr : &*found;
}

}  // namespace

WinePrefix read_wine_prefix(const std::filesystem::path& folder) {
    WinePrefix prefix{folder, {}};
    const std::filesystem::path devices = folder / "dosdevices";
    if (const auto entries = platform::list_directory(devices, MAX_DOS_DEVICES)) {
        for (const auto& entry : *entries) {
            // "d:" is a drive; "d::" is the device under it, which does not matter here.
            const std::string name = platform::path_to_utf8(entry.filename());
            if (name.size() != 2 || name[1] != ':' || !is_ascii_letter(name[0])) continue;
            // A relative link counts from dosdevices: "../drive_c" becomes dosdevices/../drive_c,
            // which normalising below turns into the prefix's drive_c.
            const auto target = platform::link_target(entry);
            // Wine makes links; a plain folder in their place serves just the same.
            const std::filesystem::path drive_folder = !target                 ? entry
                                                       : target->is_absolute() ? *target
                                                                               : devices / *target;
            prefix.drives.push_back({lower_ascii(name[0]), drive_folder.lexically_normal()});
        }
    }
    // Drives c and z get Wine's usual places when dosdevices is missing or lacks them, so both are
    // present in every result.
    if (!drive_of(prefix, 'c')) prefix.drives.push_back({'c', folder / "drive_c"});
    if (!drive_of(prefix, 'z')) prefix.drives.push_back({'z', std::filesystem::path("/")});
    // Directory listings come in no set order; sorting makes the result, and ties in windows_path,
    // the same each time.
    std::sort(prefix.drives.begin(), prefix.drives.end(),
              [](const WineDrive& a, const WineDrive& b) { return a.letter < b.letter; });
    return prefix;
}

std::optional<DrivePath> parse_drive_path(std::string_view text) {
    // The long-path form \\?\C:\... names the same file.
    if (text.starts_with("\\\\?\\")) text.remove_prefix(4);
    // The separator is required: "C:game" is relative to the drive's current folder, which is not
    // known here.
    if (text.size() < 3 || !is_ascii_letter(text[0]) || text[1] != ':' || (text[2] != '\\' && text[2] != '/')) {
        return std::nullopt;
    }
    DrivePath path{lower_ascii(text[0]), {}};
    std::size_t start = 3;
    // Uses <= so that "C:\" passes once with an empty part; at the last part start becomes size +
    // 1, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("\\/", start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (part == "..") {
            // At the root ".." has nothing to remove and stays there, as on Windows: C:\..\a gives
            // just "a".
            if (!path.parts.empty()) path.parts.pop_back();
        } else if (!part.empty() && part != ".") {
            path.parts.emplace_back(part);
        }
        start = end + 1;
    }
    return path;
}

// Matches each part on disk without regard to case, as Windows would. From the first part not
// found, the rest is appended as written, so the result may name a file that does not exist yet.
std::optional<std::filesystem::path> local_path(const WinePrefix& prefix, std::string_view windows_path) {
    const auto parsed = parse_drive_path(windows_path);
    if (!parsed) return std::nullopt;
    const WineDrive* drive = drive_of(prefix, parsed->letter);
    if (!drive) return std::nullopt;
    std::filesystem::path path = drive->folder;
    bool on_disk = true;
    for (const std::string& part : parsed->parts) {
        if (on_disk) {
            if (auto found = platform::find_entry_ignoring_case(path, part)) {
                path = std::move(*found);
                continue;
            }
            on_disk = false;
        }
        path /= platform::path_from_utf8(part);
    }
    return path;
}

// Picks the drive whose folder is the longest leading match. For /pfx/drive_c/a.txt both z (/) and
// c (/pfx/drive_c) match, and c gives C:\a.txt.
std::optional<std::string> windows_path(const WinePrefix& prefix, const std::filesystem::path& local) {
    if (!local.is_absolute()) return std::nullopt;
    const std::vector<std::filesystem::path> parts = parts_of(local);
    const WineDrive* best = nullptr;
    std::size_t best_length = 0;
    for (const WineDrive& drive : prefix.drives) {
        const std::vector<std::filesystem::path> drive_parts = parts_of(drive.folder);
        // On equal length the earlier drive stays, which is the lower letter in a sorted prefix.
        if (drive_parts.size() > parts.size() || (best && drive_parts.size() <= best_length)) continue;
        // Compares whole parts, so a drive at /games does not claim /games2.
        if (std::equal(drive_parts.begin(), drive_parts.end(), parts.begin())) {
            best = &drive;
            best_length = drive_parts.size();
        }
    }
    if (!best) return std::nullopt;
    std::string text{upper_ascii(best->letter), ':'};
    for (std::size_t i = best_length; i < parts.size(); ++i) text += "\\" + platform::path_to_utf8(parts[i]);
    // A drive's own folder needs the backslash, as "C:" alone means the current folder on that
    // drive.
    if (best_length == parts.size()) text += "\\";
    return text;
}

}  // namespace vantrell
