#include "gamedata/game_tables.h"

#include "fixtures/base_tables_fixture.h"
#include "fixtures/game_folder_fixture.h"
#include "fixtures/temp_dir.h"
#include "gamedata/archive_files_on_disk.h"
#include "platform/platform.h"
#include "platform/read_only_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace vantrell {
namespace {

using test::GameArchive;

constexpr std::string_view VERIFY = "Verify the game files in Steam.";

std::string utf8(const std::filesystem::path& path) { return platform::path_to_utf8(path); }

// Every file under the folder with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        files[utf8(entry.path())] = entry.is_regular_file() ? test::file_content(entry.path()).value() : "<dir>";
    }
    return files;
}

TEST(GameTables, ReadsTheThreeTablesFromAGameFolder) {
    const test::TempDir dir;
    // A non-ASCII folder name checks the UTF-8 path handling on Windows as well.
    const auto exe = test::write_game_folder(dir / "Steam/Granblue \xE3\x82\xB0\xE3\x83\xA9\xE3\x83\x96\xE3\x83\xAB",
                                             test::standard_game_archive());
    const BaseImagesResult result = read_base_images(utf8(exe));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.images[TableId::Gem], synthetic_gem_table());
    EXPECT_EQ(result.images[TableId::GachaLot], synthetic_gacha_lot_table());
    EXPECT_EQ(result.images[TableId::SkillLot], synthetic_skill_lot_table());
    for (const TableId id :
         {TableId::Gacha, TableId::GachaRateGroup, TableId::SkillTypeLot, TableId::GemRare, TableId::GemMixSuccess}) {
        const auto builtin = builtin_image(id);
        EXPECT_EQ(result.images[id], Bytes(builtin.begin(), builtin.end())) << table_file_name(id);
    }
}

TEST(GameTables, WritesNothingIntoTheGameFolder) {
    const test::TempDir dir;
    const auto exe = test::write_game_folder(dir.path(), test::standard_game_archive());
    const auto before = snapshot(dir.path());
    ASSERT_TRUE(read_base_images(utf8(exe)).ok());
    // A failing read must not leave anything behind either.
    ASSERT_FALSE(read_base_images(utf8(dir / "elsewhere/granblue_fantasy_relink.exe")).ok());
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST(GameTables, ReadsAfreshEveryTime) {
    // A game update between two writes must be picked up at once.
    const test::TempDir dir;
    const auto exe = test::write_game_folder(dir.path(), test::standard_game_archive());
    ASSERT_EQ(read_game_tables(utf8(exe)).gacha_lot, synthetic_gacha_lot_table());

    Bytes patched = synthetic_gacha_lot_table();
    patched.insert(patched.end(), patched.end() - 28, patched.end());  // one more row
    store_u32(patched, 0, load_u32(patched, 0) + 1);
    test::GameArchiveOptions options;
    options.gacha_lot = patched;
    test::write_game_folder(dir.path(), test::standard_game_archive(options));
    EXPECT_EQ(read_game_tables(utf8(exe)).gacha_lot, patched);
}

TEST(GameTables, EachFaultGivesItsError) {
    const struct {
        const char* name;
        std::function<void(GameArchive&)> edit;
        std::function<void(const std::filesystem::path& folder)> after_write;
        GameDataFailure expected;
        std::string_view phrase;  // part of the sentence the player sees
    } cases[] = {
        {"gem.tbl made external by a modding tool",
         [](GameArchive& a) { test::make_external(a, "system/table/gem.tbl", synthetic_gem_table()); },
         {},
         GameDataFailure::TableExternal,
         "A modding tool has replaced system/table/gem.tbl"},
        {"skill_lot.tbl missing from the index",
         [](GameArchive& a) { test::remove_entry(a, "system/table/skill_lot.tbl"); },
         {},
         GameDataFailure::TableMissing,
         "has no entry for system/table/skill_lot.tbl"},
        {"data.3 missing",
         {},
         [](const auto& f) { std::filesystem::remove(f / "data.3"); },
         GameDataFailure::ArchiveMissing,
         "data.3 is missing"},
        {"data.1 truncated",
         {},
         [](const auto& f) { std::filesystem::resize_file(f / "data.1", 100); },
         GameDataFailure::ArchiveTruncated,
         "data.1 is truncated"},
        {"corrupt LZ4 block",
         [](GameArchive& a) { test::corrupt_chunk(a, "system/table/skill_lot.tbl"); },
         {},
         GameDataFailure::ArchiveCorrupt,
         "data.3 is corrupt"},
        {"chunk beyond the end of data.0",
         [](GameArchive& a) { a.chunk_of("system/table/gem.tbl").file_offset += 1u << 20; },
         {},
         GameDataFailure::ArchiveTruncated,
         "data.0 is truncated"},
        {"data.i that fails verification",
         {},
         [](const auto& f) { std::filesystem::resize_file(f / "data.i", 40); },
         GameDataFailure::IndexInvalid,
         "data.i is damaged"},
        {"data.i empty",
         {},
         [](const auto& f) { std::filesystem::resize_file(f / "data.i", 0); },
         GameDataFailure::IndexInvalid,
         "data.i is damaged"},
        {"data.i past 256 MB, refused before it is read",
         {},
         [](const auto& f) { std::filesystem::resize_file(f / "data.i", (std::uintmax_t{256} << 20) + 1); },
         GameDataFailure::IndexInvalid,
         "data.i is damaged"},
        {"no data.i",
         {},
         [](const auto& f) { std::filesystem::remove(f / "data.i"); },
         GameDataFailure::IndexMissing,
         "There is no data.i beside the game's executable"},
        {"gacha_lot.tbl with 24-byte rows",
         [](GameArchive& a) {
             // The 1.x layout: same rows without the last column.
             const Bytes lot = synthetic_gacha_lot_table();
             Bytes old(lot.begin(), lot.begin() + 8);
             for (std::size_t at = 8; at < lot.size(); at += 28) {
                 old.insert(old.end(), lot.begin() + static_cast<std::ptrdiff_t>(at),
                            lot.begin() + static_cast<std::ptrdiff_t>(at) + 24);
             }
             test::GameArchiveOptions options;
             options.gacha_lot = old;
             a = test::standard_game_archive(options);
         },
         {},
         GameDataFailure::TableLayout,
         "gacha_lot.tbl does not have the layout this version of Vantrell expects: its rows are 24 bytes, expected "
         "28. It supports Granblue Fantasy: Relink 2.0.x \"Endless Ragnarok\""},
    };
    for (const auto& c : cases) {
        const test::TempDir dir;
        GameArchive archive = test::standard_game_archive();
        if (c.edit) {
            c.edit(archive);
        }
        const auto exe = test::write_game_folder(dir.path(), archive);
        if (c.after_write) {
            c.after_write(dir.path());
        }
        const GameTables tables = read_game_tables(utf8(exe));
        ASSERT_FALSE(tables.ok()) << c.name;
        EXPECT_EQ(tables.error->failure, c.expected) << c.name << ": " << describe(*tables.error);
        EXPECT_TRUE(tables.gem.empty() && tables.gacha_lot.empty() && tables.skill_lot.empty()) << c.name;

        const BaseImagesResult result = read_base_images(utf8(exe));
        EXPECT_NE(result.error.find(c.phrase), std::string::npos) << c.name << ": " << result.error;
    }
}

TEST(GameTables, AnIndexCutShortAfterItWasOpenedIsUnreadable) {
    // The index is read in parts as the lookups go, so a data.i rewritten meanwhile (a game update,
    // a modding tool) is met half way: a read that comes back short is an error, not a crash.
    const test::TempDir dir;
    const GameArchive archive = test::standard_game_archive();
    test::write_game_folder(dir.path(), archive);
    std::optional<platform::ReadOnlyFile> file = platform::ReadOnlyFile::open(dir / "data.i");
    ASSERT_TRUE(file);
    std::variant<ArchiveIndex, GameDataFailure> index =
        ArchiveIndex::open(std::make_unique<DiskIndexSource>(std::move(*file)));
    ASSERT_TRUE(std::holds_alternative<ArchiveIndex>(index));

    std::filesystem::resize_file(dir / "data.i", 16);
    DiskArchiveFiles files(dir.path());
    const GameTables tables = read_game_tables(std::get<ArchiveIndex>(index), files);
    ASSERT_FALSE(tables.ok());
    EXPECT_EQ(*tables.error, (GameDataError{GameDataFailure::IndexUnreadable, "data.i"}));
}

TEST(GameTables, ALooseCopyOfAnExternalTableIsNeverRead) {
    const test::TempDir dir;
    GameArchive archive = test::standard_game_archive();
    test::make_external(archive, "system/table/gacha_lot.tbl", synthetic_gacha_lot_table());
    const auto exe = test::write_game_folder(dir.path(), archive);
    ASSERT_TRUE(std::filesystem::exists(dir / "data/system/table/gacha_lot.tbl"));
    EXPECT_EQ(read_game_tables(utf8(exe)).error->failure, GameDataFailure::TableExternal);
}

TEST(GameTables, AGamePathThatIsEmptyOrNotAFullPathSaysWhereToSetIt) {
    const struct {
        const char* path;
        const char* sentence;
    } cases[] = {
        {"",
         "The game path is not set: open \"Reloaded-II / game paths\" and set Game .exe to the full path of "
         "granblue_fantasy_relink.exe."},
        // Relative to wherever Vantrell happened to be started: never what the player meant.
        {"granblue_fantasy_relink.exe",
         "The game path \"granblue_fantasy_relink.exe\" is not a full path: open \"Reloaded-II / game paths\" and "
         "set Game .exe to the full path of granblue_fantasy_relink.exe."},
        {"Games/GBFR/granblue_fantasy_relink.exe",
         "The game path \"Games/GBFR/granblue_fantasy_relink.exe\" is not a full path: open \"Reloaded-II / game "
         "paths\" and set Game .exe to the full path of granblue_fantasy_relink.exe."},
    };
    for (const auto& c : cases) EXPECT_EQ(read_base_images(c.path).error, c.sentence) << c.path;
}

TEST(GameDataErrors, EverySentenceSaysWhatToDo) {
    const struct {
        GameDataError error;
        std::string_view advice;
    } cases[] = {
        {{GameDataFailure::IndexMissing, "C:/Games/GBFR"}, "Check the game path in the paths section."},
        {{GameDataFailure::IndexUnreadable, "data.i"}, VERIFY},
        {{GameDataFailure::IndexInvalid, "data.i"}, VERIFY},
        {{GameDataFailure::TableMissing, "system/table/gem.tbl"}, VERIFY},
        {{GameDataFailure::TableExternal, "system/table/gem.tbl"}, VERIFY},
        {{GameDataFailure::ArchiveMissing, "data.0"}, VERIFY},
        {{GameDataFailure::ArchiveUnreadable, "data.0"}, VERIFY},
        {{GameDataFailure::ArchiveTruncated, "data.0"}, VERIFY},
        {{GameDataFailure::ArchiveCorrupt, "data.0"}, VERIFY},
        {{GameDataFailure::TableLayout, "gem.tbl"}, "update the game in Steam"},
    };
    for (const auto& c : cases) {
        const std::string text = describe(c.error);
        EXPECT_NE(text.find(c.error.subject), std::string::npos) << text;
        EXPECT_NE(text.find(c.advice), std::string::npos) << text;
        EXPECT_EQ(text.back(), '.') << text;
    }
}

TEST(GameDataErrors, ALayoutSentenceCarriesWhatTheCheckFound) {
    const std::string advice =
        ". It supports Granblue Fantasy: Relink 2.0.x \"Endless Ragnarok\" (the layout with 28-byte gacha_lot rows); "
        "update the game in Steam, or use a Vantrell release made for your game version.";
    EXPECT_EQ(describe({GameDataFailure::TableLayout, "gacha_lot.tbl", "its rows are 24 bytes, expected 28"}),
              "The game's gacha_lot.tbl does not have the layout this version of Vantrell expects: its rows are 24 "
              "bytes, expected 28" +
                  advice);
    EXPECT_EQ(describe({GameDataFailure::TableLayout, "gem.tbl", ""}),
              "The game's gem.tbl does not have the layout this version of Vantrell expects" + advice);
}

}  // namespace
}  // namespace vantrell
