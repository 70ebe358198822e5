/*
 * Checks how paths and programs are found on disk: names in another letter case, link targets,
 * resolved paths and programs on a search path. Each test builds its own small tree in a temporary
 * folder and compares the lookup's answer with the entry it made there. Lookups that find nothing
 * are expected to give an empty optional. Tests that need links or several spellings of one name
 * side by side are built outside Windows only.
 */
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace vantrell::platform {
namespace {

using test::TempDir;

// Gives failure messages and comparisons a plain text even when the lookup found nothing.
std::string name_of(const std::optional<std::filesystem::path>& path) {
    return path ? path_to_utf8(path->filename()) : "(none)";
}

TEST(FindEntryIgnoringCase, TakesTheDisksSpellingOfANameWrittenInAnotherCase) {
    TempDir dir;
    dir.make_dir("Games/SteamLibrary");
    // The looked-up entry is the folder, which exists because a file is written inside it. Its
    // letters change case outside ASCII, so lowering only A to Z would miss it.
    dir.write("Games/Gr\xC3\x9C\xC3\x91 \xD0\x94\xD0\xB5\xD0\xBA/x", "");  // GrÜÑ Дек
    dir.write("Games/readme.TXT", "");
    struct Case {
        const char* asked;
        const char* found;  // as spelled on disk; nullptr: none
    };
    const Case cases[] = {
        {"SteamLibrary", "SteamLibrary"},
        {"steamlibrary", "SteamLibrary"},
        {"STEAMLIBRARY", "SteamLibrary"},
        {"README.txt", "readme.TXT"},
        {"gr\xC3\xBC\xC3\xB1 \xD0\xB4\xD0\xB5\xD0\xBA", "Gr\xC3\x9C\xC3\x91 \xD0\x94\xD0\xB5\xD0\xBA"},  // grüñ дек
        {"SteamLibrar", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = find_entry_ignoring_case(dir / "Games", c.asked);
        // A null name means the lookup must come back empty: a mere beginning such as
        // "SteamLibrar" is no match, and an empty name must not give the folder itself.
        if (!c.found) {
            EXPECT_FALSE(found) << c.asked << " gave " << name_of(found);
            continue;
        }
        ASSERT_TRUE(found) << c.asked;
        EXPECT_TRUE(entry_exists(*found)) << c.asked;
#ifndef _WIN32
        // Windows finds any spelling itself and may hand back the one asked for.
        EXPECT_EQ(name_of(found), c.found) << c.asked;
        // The answer is the full path under the folder asked about, not just the corrected name.
        EXPECT_EQ(found->parent_path(), dir / "Games") << c.asked;
#endif
    }
    // A folder that does not exist counts as nothing found; it must not throw.
    EXPECT_FALSE(find_entry_ignoring_case(dir / "No such folder", "x"));
}

#ifndef _WIN32
// On a file system that keeps case apart, three folders can differ in case alone. Asking for each
// in turn shows that the exact one wins wherever it stands in the listing, as at most one of them
// can be listed first.
TEST(FindEntryIgnoringCase, AnEntrySpelledExactlyWinsOverOneDifferingInCase) {
    TempDir dir;
    for (const char* name : {"mods", "Mods", "MODS"}) dir.make_dir(std::string("R/") + name);
    for (const char* name : {"mods", "Mods", "MODS"})
        EXPECT_EQ(name_of(find_entry_ignoring_case(dir / "R", name)), name);
    // None spelled as asked: one of them, whichever the folder lists first.
    const auto found = find_entry_ignoring_case(dir / "R", "mODS");
    ASSERT_TRUE(found);
    EXPECT_TRUE(name_of(found) == "mods" || name_of(found) == "Mods" || name_of(found) == "MODS") << name_of(found);
}

TEST(LinkTarget, GivesTheTargetAsStored) {
    TempDir dir;
    dir.make_dir("pfx/drive_c");
    dir.make_dir("pfx/dosdevices");
    // The relative target is kept as text, so the answer must be "../drive_c" and not the folder
    // it leads to.
    std::filesystem::create_directory_symlink("../drive_c", dir / "pfx/dosdevices/c:");
    std::filesystem::create_directory_symlink("/", dir / "pfx/dosdevices/z:");
    std::filesystem::create_symlink(dir / "nowhere", dir / "pfx/dosdevices/d:");
    EXPECT_EQ(link_target(dir / "pfx/dosdevices/c:"), std::filesystem::path("../drive_c"));
    EXPECT_EQ(link_target(dir / "pfx/dosdevices/z:"), std::filesystem::path("/"));
    // A link to nothing still says where it points.
    EXPECT_EQ(link_target(dir / "pfx/dosdevices/d:"), dir / "nowhere");
    // A real folder is no link, and a name that does not exist has no target; both give nothing.
    EXPECT_FALSE(link_target(dir / "pfx/drive_c"));
    EXPECT_FALSE(link_target(dir / "pfx/dosdevices/e:"));
}

TEST(ResolvedPath, TwoPathsThroughALinkResolveAlike) {
    TempDir dir;
    dir.make_dir("home/.local/share/Steam/steamapps");
    dir.make_dir("home/.steam");
    std::filesystem::create_directory_symlink(dir / "home/.local/share/Steam", dir / "home/.steam/steam");
    EXPECT_EQ(resolved_path(dir / "home/.steam/steam/steamapps"),
              resolved_path(dir / "home/.local/share/Steam/steamapps"));
    // The ".." is folded away and the link followed. The right side is not resolved, so this holds
    // only while the temporary folder's own path contains no link.
    EXPECT_EQ(resolved_path(dir / "home/.steam/../.steam/steam"), dir / "home/.local/share/Steam");
    // A path must exist to be resolved; a missing last part gives nothing.
    EXPECT_FALSE(resolved_path(dir / "home/.steam/missing"));
}
#endif

TEST(FindProgram, TheFirstFolderOfTheSearchPathWithARunnableProgramWins) {
    TempDir dir;
#ifdef _WIN32
    const char separator = ';';
    const std::string file = "protontricks-launch.exe";
#else
    const char separator = ':';
    const std::string file = "protontricks-launch";
#endif
    // Writes a script without adding the right to execute it; runnable() does that in a separate
    // step, so both kinds can be made.
    const auto program = [&](const std::string& folder) { return dir.write(folder + "/" + file, "#!/bin/sh\n"); };
    const auto runnable = [](const std::filesystem::path& path) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        return path;
    };
    [[maybe_unused]] const auto not_runnable = program("plain");  // on Windows any file is taken
    const auto first = runnable(program("first"));
    const auto second = runnable(program("second"));
    // A folder bearing the program's name must be passed over, though folders usually have execute
    // bits too.
    dir.make_dir("folder/" + file);
    dir.make_dir("empty");

    const auto search = [&](std::initializer_list<std::string> folders) {
        std::string text;
        // Joins the folders with the system's separator: "a" and "b" become "a:b", or "a;b" on
        // Windows.
        for (const auto& folder : folders) text += (text.empty() ? "" : std::string(1, separator)) + folder;
        return find_program("protontricks-launch", text);
    };
    const std::string at = path_to_utf8(dir.path()) + "/";
    EXPECT_EQ(search({at + "first", at + "second"}), first);
    // "second" stands before "first" here, so the order of the search text decides, after a
    // missing folder, an empty one and one holding only a folder of that name.
    EXPECT_EQ(search({"", at + "missing", at + "empty", at + "folder", at + "second", at + "first"}), second);
    EXPECT_FALSE(search({}));
    EXPECT_FALSE(search({at + "empty", at + "folder"}));
#ifndef _WIN32
    // Without its execute bit the file in "plain" does not end the search, which goes on to
    // "second".
    EXPECT_EQ(search({at + "plain", at + "second"}), second);
#else
    EXPECT_EQ(search({at + "plain", at + "second"}), not_runnable);
#endif
    // An empty name must not match the folder itself, which would otherwise exist at the joined
    // path.
    EXPECT_FALSE(find_program("", at + "first"));
}

}  // namespace
}  // namespace vantrell::platform
