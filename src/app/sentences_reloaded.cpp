/*
 * Builds one line saying which Apps and Mods folders of Reloaded-II were used and why. When both
 * were chosen as portable, or both as configured, one short sentence covers the pair. Any other
 * combination, including a folder that was not found, gets a separate clause for each folder with
 * its own reason.
 */
#include "app/sentences_reloaded.h"

#include "platform/platform.h"

#include <string_view>

namespace vantrell {
namespace {

constexpr std::string_view LEAD = "Reloaded-II folders used: ";

std::string shown(const ReloadedFolder& folder) { return platform::path_to_utf8(folder.path); }

// "Mods folder D:\R2\Mods (beside Reloaded-II.exe: ...)"
std::string folder_clause(std::string_view name, const std::optional<ReloadedFolder>& folder) {
    const std::string label = std::string(name) + " folder";
    // Must come before shown(), which needs a folder to read the path from.
    if (!folder) return label + ": ReloadedII.json names none, and no Reloaded-II.exe to look beside";
    const std::string at = label + " " + shown(*folder);
    switch (folder->choice) {
    case FolderChoice::Configured: return at + " (as ReloadedII.json names it)";
    case FolderChoice::Portable: return at + " (portable Reloaded-II: its own)";
    case FolderChoice::Default:
        // Two routes lead to the default: the settings name no folder, or they name one that is
        // gone. In the second case the old path is shown too.
        if (!folder->configured) return at + " (beside Reloaded-II.exe: ReloadedII.json names none)";
        return at + " (beside Reloaded-II.exe: " + *folder->configured +
               ", which ReloadedII.json names, no longer exists, and Reloaded-II uses this one in its place)";
    case FolderChoice::AsWritten:
        return at +
               " (as ReloadedII.json names it, but it does not exist: start Reloaded-II once, so that it sets "
               "up its folders again)";
    }
    return at;
}

// True only if both folders are present, which is what lets the caller dereference them without
// another check.
bool both(const ReloadedFolders& folders, FolderChoice choice) {
    return folders.applications && folders.mods && folders.applications->choice == choice &&
           folders.mods->choice == choice;
}

}  // namespace

std::string reloaded_folders_text(const ReloadedFolders& folders) {
    if (both(folders, FolderChoice::Portable)) {
        return std::string(LEAD) + "portable Reloaded-II: its own Apps and Mods folders, " +
               shown(*folders.applications) + " and " + shown(*folders.mods) + ".";
    }
    if (both(folders, FolderChoice::Configured)) {
        return std::string(LEAD) + "Apps folder " + shown(*folders.applications) + " and Mods folder " +
               shown(*folders.mods) + ", as ReloadedII.json names them.";
    }
    return std::string(LEAD) + folder_clause("Apps", folders.applications) + "; " +
           folder_clause("Mods", folders.mods) + ".";
}

}  // namespace vantrell
