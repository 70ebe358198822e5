/*
 * Builds game folders in temporary directories and reads the gem, gacha lot and skill lot tables
 * back through read_base_images and read_game_tables. Faults are put in at two stages: the archive
 * is edited in memory before write_game_folder, or the files are damaged on disk afterwards. The
 * readers take the path of the game's program as UTF-8 text, so paths pass through utf8 on the way
 * in. Results are compared byte for byte, and failures by their kind, subject and layout details.
 */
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

std::string utf8(const std::filesystem::path& path) { return platform::path_to_utf8(path); }

// Every file under the folder with its bytes.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    // A map sorts by path, so two snapshots compare equal whatever order the directory iterator
    // happens to visit the entries in.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Folders get an entry of their own, so a new empty folder also makes two snapshots
        // differ. Keys hold the full path, which means only snapshots of the same folder can be
        // compared.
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
    // ASSERT stops here on failure, since the images below mean nothing without a good read. The
    // error is dereferenced only when the message is built, that is when the read failed and there
    // is one.
    ASSERT_TRUE(result.ok()) << result.error->subject;
    EXPECT_EQ(result.images[TableId::Gem], synthetic_gem_table());
    EXPECT_EQ(result.images[TableId::GachaLot], synthetic_gacha_lot_table());
    EXPECT_EQ(result.images[TableId::SkillLot], synthetic_skill_lot_table());
    // These five are expected to hold the built-in images even though a game folder was read; just
    // the three above come from the archive.
    for (const TableId id :
         {TableId::Gacha, TableId::GachaRateGroup, TableId::SkillTypeLot, TableId::GemRare, TableId::GemMixSuccess}) {
        const auto builtin = builtin_image(id);
        EXPECT_EQ(result.images[id], Bytes(builtin.begin(), builtin.end())) << table_file_name(id);
    }
}

TEST(GameTables, WritesNothingIntoTheGameFolder) {
    const test::TempDir dir;
    const auto exe = test::write_game_folder(dir.path(), test::standard_game_archive());
    // Taken after the folder is written and before the first read, so the single comparison at the
    // end covers the successful read and the failing one together.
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
    // The first 32-bit word of a table is its row count. It has to grow with the body, or the
    // layout check would refuse the table before its bytes could be compared.
    store_u32(patched, 0, load_u32(patched, 0) + 1);
    test::GameArchiveOptions options;
    options.gacha_lot = patched;
    // Written over the same folder, so the path given to the second read is the same as before. A
    // result remembered by path would return the old table and fail the next check.
    test::write_game_folder(dir.path(), test::standard_game_archive(options));
    EXPECT_EQ(read_game_tables(utf8(exe)).gacha_lot, patched);
}

// Each case starts from an intact archive. `edit` changes it in memory before it is written and
// `after_write` damages the files on disk; a case leaves the one it does not need empty.
TEST(GameTables, EachFaultGivesItsError) {
    const struct {
        const char* name;
        std::function<void(GameArchive&)> edit;
        std::function<void(const std::filesystem::path& folder)> after_write;
        GameDataFailure expected;
        std::string subject;  // empty: the game's folder
        // Stays empty except for layout faults; the default initialiser lets the other cases leave
        // it out.
        std::optional<LayoutProblem> layout{};
    } cases[] = {
        {"gem.tbl made external by a modding tool",
         [](GameArchive& a) { test::make_external(a, "system/table/gem.tbl", synthetic_gem_table()); },
         {},
         GameDataFailure::TableExternal,
         "system/table/gem.tbl"},
        {"skill_lot.tbl missing from the index",
         [](GameArchive& a) { test::remove_entry(a, "system/table/skill_lot.tbl"); },
         {},
         GameDataFailure::TableMissing,
         "system/table/skill_lot.tbl"},
        {"data.3 missing",
         {},
         [](const auto& f) { std::filesystem::remove(f / "data.3"); },
         GameDataFailure::ArchiveMissing,
         "data.3"},
        {"data.1 truncated",
         {},
         [](const auto& f) { std::filesystem::resize_file(f / "data.1", 100); },
         GameDataFailure::ArchiveTruncated,
         "data.1"},
        {"corrupt LZ4 block",
         [](GameArchive& a) { test::corrupt_chunk(a, "system/table/skill_lot.tbl"); },
         {},
         GameDataFailure::ArchiveCorrupt,
         "data.3"},
        {"chunk beyond the end of data.0",
         [](GameArchive& a) { a.chunk_of("system/table/gem.tbl").file_offset += 1u << 20; },
         {},
         GameDataFailure::ArchiveTruncated,
         "data.0"},
        {"data.i that fails verification",
         {},
         [](const auto& f) { std::filesystem::resize_file(f / "data.i", 40); },
         GameDataFailure::IndexInvalid,
         "data.i"},
        {"data.i empty",
         {},
         [](const auto& f) { std::filesystem::resize_file(f / "data.i", 0); },
         GameDataFailure::IndexInvalid,
         "data.i"},
        {"data.i past 256 MB, refused before it is read",
         {},
         [](const auto& f) { std::filesystem::resize_file(f / "data.i", (std::uintmax_t{256} << 20) + 1); },
         GameDataFailure::IndexInvalid,
         "data.i"},
        {"no data.i",
         {},
         [](const auto& f) { std::filesystem::remove(f / "data.i"); },
         GameDataFailure::IndexMissing,
         ""},
        {"gacha_lot.tbl with 24-byte rows",
         [](GameArchive& a) {
             // The 1.x layout: same rows without the last column.
             const Bytes lot = synthetic_gacha_lot_table();
             // The 8 header bytes are kept as they are, row count included, so the count is still
             // right and the row size is the one thing that differs.
             Bytes old(lot.begin(), lot.begin() + 8);
             // Steps over rows of 28 bytes and copies the first 24 of each, which drops the last
             // 32-bit column.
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
         "gacha_lot.tbl",
         LayoutProblem{LayoutFault::OtherRowSize, 24, 28}},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the damage of one from reaching the next.
        const test::TempDir dir;
        GameArchive archive = test::standard_game_archive();
        // Calling an empty std::function throws std::bad_function_call, so unused steps are
        // skipped.
        if (c.edit) {
            c.edit(archive);
        }
        const auto exe = test::write_game_folder(dir.path(), archive);
        if (c.after_write) {
            c.after_write(dir.path());
        }
        const GameTables tables = read_game_tables(utf8(exe));
        ASSERT_FALSE(tables.ok()) << c.name;
        EXPECT_EQ(tables.error->failure, c.expected) << c.name;
        // The temporary folder has no name yet when the cases are listed, so an empty subject is
        // swapped for it here.
        EXPECT_EQ(tables.error->subject, c.subject.empty() ? utf8(dir.path()) : c.subject) << c.name;
        EXPECT_EQ(tables.error->layout, c.layout) << c.name;
        // A failure must not hand out part of the data: with a corrupt skill_lot.tbl, the gem
        // table stays empty too although its own chunk is intact.
        EXPECT_TRUE(tables.gem.empty() && tables.gacha_lot.empty() && tables.skill_lot.empty()) << c.name;

        // Both entry points have to report the same error for the same folder.
        const BaseImagesResult result = read_base_images(utf8(exe));
        EXPECT_EQ(result.error, tables.error) << c.name;
    }
}

TEST(GameTables, AnIndexCutShortAfterItWasOpenedIsUnreadable) {
    // The index is read in parts as the lookups go, so a data.i rewritten meanwhile (a game update,
    // a modding tool) is met half way: a read that comes back short is an error, not a crash.
    const test::TempDir dir;
    const GameArchive archive = test::standard_game_archive();
    test::write_game_folder(dir.path(), archive);
    // Opened while data.i is still whole. Cutting it before this point would be refused on opening
    // as IndexInvalid, as in the cases above, and the later reads would not be reached.
    std::optional<platform::ReadOnlyFile> file = platform::ReadOnlyFile::open(dir / "data.i");
    ASSERT_TRUE(file);
    std::variant<ArchiveIndex, GameDataFailure> index =
        ArchiveIndex::open(std::make_unique<DiskIndexSource>(std::move(*file)));
    ASSERT_TRUE(std::holds_alternative<ArchiveIndex>(index));

    // The index object already holds the open file, so the cut shows only when a lookup reads past
    // byte 16. The other archive files stay intact, leaving this as the sole fault.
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
    // Makes sure a valid loose copy really lies in the folder; otherwise the error below could
    // come simply from there being no file to read.
    ASSERT_TRUE(std::filesystem::exists(dir / "data/system/table/gacha_lot.tbl"));
    EXPECT_EQ(read_game_tables(utf8(exe)).error->failure, GameDataFailure::TableExternal);
}

TEST(GameTables, AGamePathThatIsEmptyOrNotAFullPathIsRefusedBeforeAnyRead) {
    // Each entry does double duty: its subject is the path handed in and also the subject the
    // error must give back unchanged. No folder is created, as nothing should be read.
    const GameDataError cases[] = {
        {GameDataFailure::GamePathNotSet, ""},
        // Relative to wherever Vantrell happened to be started: never what the player meant.
        {GameDataFailure::GamePathRelative, "granblue_fantasy_relink.exe"},
        {GameDataFailure::GamePathRelative, "Games/GBFR/granblue_fantasy_relink.exe"},
    };
    for (const GameDataError& c : cases) EXPECT_EQ(read_base_images(c.subject).error, c) << c.subject;
}

TEST(GameTables, AFolderGivenAsTheGamePathIsNamedAsSuch) {
    // The game's own folder, holding data.i: still not the program the path has to name.
    const test::TempDir dir;
    const auto exe = test::write_game_folder(dir.path(), test::standard_game_archive());
    // The error must repeat this text exactly as it was given.
    const std::string folder = utf8(exe.parent_path());
    EXPECT_EQ(read_base_images(folder).error, (GameDataError{GameDataFailure::GamePathIsFolder, folder}));
}

}  // namespace
}  // namespace vantrell
