#include "patch_test_support.h"

#include "fixtures/file_faults.h"
#include "patch/gacha_tables.h"
#include "patch/gem_tables.h"
#include "patch/table_writer.h"
#include "patch/trait_roll_tables.h"
#include "platform/platform.h"

// Header-only use of libxxhash, as the program makes it.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdio>

#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrell {
namespace {

using patch_test::fixture;
using patch_test::read_bytes;
using patch_test::ScratchDir;
using patch_test::write_bytes;

// The order the writer writes the eight in.
const std::array<TableId, TABLE_COUNT> WRITE_ORDER{
    TableId::GachaLot, TableId::GachaRateGroup, TableId::Gem,     TableId::Gacha,
    TableId::SkillLot, TableId::SkillTypeLot,   TableId::GemRare, TableId::GemMixSuccess,
};

std::filesystem::path file_of(const std::filesystem::path& dir, TableId id) {
    return dir / std::string(table_file_name(id));
}

// The work folder of the swaps into `dir`: beside it, as the mod folder's is beside GBFR.
std::filesystem::path swap_dir_for(const std::filesystem::path& dir) { return dir.parent_path() / ".swap"; }

// An input that changes every one of the eight tables.
PatchInput busy_input(const std::filesystem::path& dir) {
    PatchInput input;
    input.table_dir = dir;
    input.swap_dir = swap_dir_for(dir);
    input.picks = {
        {true, 0x3F488339, 0x2D85102A, 15}, {false, NONE_ID, 0x52A6E299, 15}, {true, NONE_ID, 0x66CB28BA, 20}};
    input.sigil_only = true;
    input.trait_mask = all_traits_allowed();
    input.trait_mask[0] = 0;
    return input;
}

// What each file must hold for an input, made by the generators themselves: the writer's part is
// to hand each one the right input and put it under the right name.
std::map<TableId, Bytes> generated(const PatchInput& input) {
    const bool above = grants_above_level_15(input.picks);
    auto [lots, rates] = build_gacha_lot_tables(fixture(), input.picks);
    auto [skills, types] = build_trait_roll_tables(fixture(), input.trait_mask);
    return {
        {TableId::GachaLot, lots.image},
        {TableId::GachaRateGroup, rates.image},
        {TableId::Gem, build_gem_table(fixture(), input.picks, above).image},
        {TableId::Gacha, build_gacha_table(fixture(), input.sigil_only).image},
        {TableId::SkillLot, skills.image},
        {TableId::SkillTypeLot, types.image},
        {TableId::GemRare, build_gem_rare_table(fixture(), above).image},
        {TableId::GemMixSuccess, build_gem_mix_success_table(fixture(), above).image},
    };
}

Bytes builtin_bytes(TableId id) {
    const auto image = builtin_image(id);
    return Bytes(image.begin(), image.end());
}

TEST(WriteTables, CreatesTheMissingFolderChainAndWritesAllEight) {
    ScratchDir scratch;
    const auto dir = scratch.path() / "mod" / "GBFR" / "data" / "system" / "table";
    PatchInput input = busy_input(dir);
    input.swap_dir = scratch.path() / "mod" / ".swap";
    const platform::SwapResult result = write_tables(fixture(), input);
    ASSERT_TRUE(result.ok()) << result.error.message();
    EXPECT_EQ(result.set, platform::SetInPlace::New);
    const auto expected = generated(input);
    for (TableId id : WRITE_ORDER) EXPECT_EQ(read_bytes(file_of(dir, id)), expected.at(id)) << table_file_name(id);
    // The eight and nothing else; the work folder is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), static_cast<long>(TABLE_COUNT));
    EXPECT_FALSE(std::filesystem::exists(input.swap_dir));

    // Spot checks that the right input reached the right table.
    EXPECT_EQ(load_u32(read_bytes(file_of(dir, TableId::Gacha)), 152), 100u);  // sigil only
    EXPECT_EQ(load_u32(read_bytes(file_of(dir, TableId::GemRare)), 64), 20u);  // above Lv15
    EXPECT_EQ(patch_test::field(read_bytes(file_of(dir, TableId::SkillLot)), TableId::SkillLot, 305, 8), 0u);  // mask
    EXPECT_EQ(patch_test::field(read_bytes(file_of(dir, TableId::Gem)), TableId::Gem, 778, 4), 0x3F488339u);   // pin
}

TEST(WriteTables, EmptyInputLeavesTheBuiltInTablesAsTheGameHasThem) {
    ScratchDir scratch;
    const auto dir = scratch / "table";
    PatchInput input;
    input.table_dir = dir;
    input.swap_dir = swap_dir_for(dir);
    input.sigil_only = false;
    ASSERT_TRUE(write_tables(fixture(), input).ok());
    for (TableId id : {TableId::Gacha, TableId::SkillTypeLot, TableId::GemRare, TableId::GemMixSuccess})
        EXPECT_EQ(read_bytes(file_of(dir, id)), builtin_bytes(id)) << table_file_name(id);
    EXPECT_EQ(read_bytes(file_of(dir, TableId::SkillLot)), fixture()[TableId::SkillLot]);

    Bytes gem = fixture()[TableId::Gem];
    gem[patch_test::field_at(TableId::Gem, 262, 57)] = 0;
    gem[patch_test::field_at(TableId::Gem, 640, 57)] = 0;
    EXPECT_SAME_IMAGE(read_bytes(file_of(dir, TableId::Gem)), gem);

    const Bytes lots = read_bytes(file_of(dir, TableId::GachaLot));
    for (std::size_t r : patch_test::transmarvel_rows())
        EXPECT_EQ(patch_test::field(lots, TableId::GachaLot, r, 16), 0u) << r;
    const Bytes rates = read_bytes(file_of(dir, TableId::GachaRateGroup));
    for (std::size_t r = 21; r <= 29; ++r) EXPECT_EQ(patch_test::field(rates, TableId::GachaRateGroup, r, 8), 0u) << r;
}

TEST(WriteTables, AGrantAboveLevel15AnywhereInTheListCounts) {
    ScratchDir scratch;
    const auto dir = scratch / "table";
    PatchInput input;
    input.table_dir = dir;
    input.swap_dir = swap_dir_for(dir);
    input.picks = {{false, NONE_ID, 0x52A6E299, 15}, {false, NONE_ID, 0x2D85102A, 0}, {false, NONE_ID, 0x66CB28BA, 20}};
    ASSERT_TRUE(write_tables(fixture(), input).ok());
    EXPECT_EQ(load_u32(read_bytes(file_of(dir, TableId::GemRare)), 64), 20u);
    EXPECT_EQ(patch_test::field(read_bytes(file_of(dir, TableId::GemMixSuccess)), TableId::GemMixSuccess, 27, 4), 0u);
    EXPECT_EQ(read_bytes(file_of(dir, TableId::Gem))[patch_test::field_at(TableId::Gem, 891, 60)], 0);
}

TEST(WriteTables, ReplacesLargerOlderFilesWhole) {
    ScratchDir scratch;
    const auto dir = scratch.make_dir("table");
    for (TableId id : WRITE_ORDER) write_bytes(file_of(dir, id), Bytes(100000, 0x5A));
    const PatchInput input = busy_input(dir);
    ASSERT_TRUE(write_tables(fixture(), input).ok());
    const auto expected = generated(input);
    for (TableId id : WRITE_ORDER) EXPECT_EQ(read_bytes(file_of(dir, id)), expected.at(id)) << table_file_name(id);
}

TEST(WriteTables, EqualInputGivesByteIdenticalFiles) {
    ScratchDir first;
    ScratchDir second;
    ASSERT_TRUE(write_tables(fixture(), busy_input(first / "table")).ok());
    ASSERT_TRUE(write_tables(fixture(), busy_input(second / "table")).ok());
    for (TableId id : WRITE_ORDER) {
        EXPECT_EQ(read_bytes(file_of(first / "table", id)), read_bytes(file_of(second / "table", id)))
            << table_file_name(id);
    }
}

TEST(WriteTables, AFolderThatCannotBeMadeStopsBeforeAnyFile) {
    ScratchDir scratch;
    write_bytes(scratch.path() / "mod", Bytes{1, 2, 3});  // a file where a folder is needed
    const auto dir = scratch.path() / "mod" / "system" / "table";
    std::error_code expected;
    std::filesystem::create_directories(dir.parent_path(), expected);
    ASSERT_TRUE(expected);
    PatchInput input = busy_input(dir);
    input.swap_dir = scratch.path() / ".swap";
    const platform::SwapResult result = write_tables(fixture(), input);
    EXPECT_EQ(result.error, expected);
    EXPECT_EQ(result.set, platform::SetInPlace::Old);
    EXPECT_EQ(read_bytes(scratch.path() / "mod"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(input.swap_dir));
}

// Everything in a table directory: file name -> content, folders as "<folder>"; none when the
// directory is missing.
std::optional<std::map<std::string, std::string>> folder_state(const std::filesystem::path& dir) {
    if (!std::filesystem::exists(dir)) return std::nullopt;
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const Bytes content = entry.is_directory() ? Bytes() : read_bytes(entry.path());
        state[platform::path_to_utf8(entry.path().filename())] =
            entry.is_directory() ? "<folder>" : std::string(content.begin(), content.end());
    }
    return state;
}

// A table directory from an earlier apply: stale content in every table but skill_lot, which is
// missing (a set from an older version that did not write it, or deleted by hand).
std::optional<std::map<std::string, std::string>> write_old_set(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (TableId id : WRITE_ORDER) {
        if (id != TableId::SkillLot) write_bytes(file_of(dir, id), Bytes{'o', 'l', 'd'});
    }
    return folder_state(dir);
}

// Writing each table failing in turn, and the swap itself failing: the old set is left exactly
// as it was, nothing is left in the work folder, and the injected error comes back unchanged.
struct FailingStep {
    platform::FileStep step;
    int at;
};

class WriteTablesFailingAt : public ::testing::TestWithParam<FailingStep> {};

TEST_P(WriteTablesFailingAt, LeavesTheOldSetUntouched) {
    ScratchDir scratch;
    const auto dir = scratch / "table";
    const auto before = write_old_set(dir);
    test::InjectedFault fault(GetParam().step, GetParam().at);
    platform::SwapResult result;
    {
        test::FaultScope scope(fault);
        result = write_tables(fixture(), busy_input(dir));
    }
    EXPECT_EQ(result.error, fault.error);
    EXPECT_EQ(result.set, platform::SetInPlace::Old);
    if (GetParam().step == platform::FileStep::Write) {
        EXPECT_EQ(fault.failed_target, file_of(dir, WRITE_ORDER[static_cast<std::size_t>(GetParam().at)]));
    }
    EXPECT_EQ(folder_state(dir), before);
    EXPECT_FALSE(std::filesystem::exists(swap_dir_for(dir)));

    // The next apply goes through and replaces the whole set.
    ASSERT_TRUE(write_tables(fixture(), busy_input(dir)).ok());
    const auto expected = generated(busy_input(dir));
    EXPECT_EQ(folder_state(dir)->size(), TABLE_COUNT);
    for (TableId id : WRITE_ORDER) EXPECT_EQ(read_bytes(file_of(dir, id)), expected.at(id));
}

std::vector<FailingStep> every_write_and_the_swap() {
    std::vector<FailingStep> steps;
    for (int at = 0; at < static_cast<int>(TABLE_COUNT); ++at) steps.push_back({platform::FileStep::Write, at});
    steps.push_back({platform::FileStep::Journal, 0});
#ifndef _WIN32
    steps.push_back({platform::FileStep::Exchange, 0});  // Windows has no exchange to fail
#endif
    return steps;
}

INSTANTIATE_TEST_SUITE_P(EachTable, WriteTablesFailingAt, ::testing::ValuesIn(every_write_and_the_swap()),
                         [](const ::testing::TestParamInfo<FailingStep>& info) {
                             switch (info.param.step) {
                             case platform::FileStep::Journal: return std::string("Journal");
                             case platform::FileStep::Exchange: return std::string("Exchange");
                             default: break;
                             }
                             std::string name(table_file_name(WRITE_ORDER[static_cast<std::size_t>(info.param.at)]));
                             return "Write_" + name.substr(0, name.find('.'));
                         });

TEST(WriteTables, AFailureOnTheFirstApplyLeavesNoTableAtAll) {
    ScratchDir scratch;
    const auto dir = scratch / "table";
    test::InjectedFault fault(platform::FileStep::Rename, 0);  // the staged set into place
    platform::SwapResult result;
    {
        test::FaultScope scope(fault);
        result = write_tables(fixture(), busy_input(dir));
    }
    EXPECT_EQ(result.error, fault.error);
    EXPECT_EQ(result.set, platform::SetInPlace::Old);
    EXPECT_EQ(folder_state(dir), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(swap_dir_for(dir)));
}

// A table's name taken by a folder in the table directory: replacing the directory would lose
// what is in it, so the writer leaves everything as it was and names it. (Every kind of entry
// that stops a swap is in the folder swap's own tests; this is the writer passing it on.)
TEST(WriteTables, AFolderNamedLikeATableIsNamedAndTheOldSetKept) {
    ScratchDir scratch;
    const auto dir = scratch / "table";
    write_old_set(dir);
    const auto blocked_path = file_of(dir, TableId::GemRare);
    std::filesystem::remove(blocked_path);
    std::filesystem::create_directories(blocked_path / "inside");
    const auto before = folder_state(dir);

    const platform::SwapResult result = write_tables(fixture(), busy_input(dir));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.problem, platform::SwapProblem::ForeignEntry);
    EXPECT_EQ(result.entry, "gem_rare.tbl");
    EXPECT_EQ(result.set, platform::SetInPlace::Old);
    EXPECT_EQ(folder_state(dir), before);
}

// XXH3-64 of a file as 16 lower-case hex digits, computed here with the library itself.
std::string xxh3_of(const Bytes& bytes) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(XXH3_64bits(bytes.data(), bytes.size())));
    return text;
}

// The companion's text as a test makes it: the hashes it was given, one per line.
TableSetCompanion recording_companion() {
    return {"record.txt", [](const StagedTableHashes& hashes) {
                std::string text;
                for (const std::string& hash : hashes) text += (hash.empty() ? "-" : hash) + "\n";
                return text;
            }};
}

std::string record_of_files(const std::filesystem::path& dir) {
    std::string text;
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) {
        const auto file = file_of(dir, static_cast<TableId>(i));
        text += (std::filesystem::exists(file) ? xxh3_of(read_bytes(file)) : std::string("-")) + "\n";
    }
    return text;
}

// The companion changes with the set: after a write it holds what was made from the hashes of the
// eight as they are on disk, after a removal what was made from none, and a write or removal that
// does not happen leaves it as it was.
TEST(WriteTables, TheCompanionChangesWithTheSetAndNeverWithoutIt) {
    ScratchDir scratch;
    const auto dir = scratch.path() / "mod" / "GBFR" / "table";
    const auto swap_dir = scratch.path() / "mod" / ".swap";
    const auto record = scratch.path() / "mod" / "record.txt";
    PatchInput input = busy_input(dir);
    input.swap_dir = swap_dir;

    platform::SwapResult result = write_tables(fixture(), input, recording_companion());
    ASSERT_TRUE(result.ok()) << result.error.message();
    EXPECT_EQ(result.companion, platform::CompanionState::InPlace);
    const std::string written = record_of_files(dir);
    EXPECT_EQ(written.find('-'), std::string::npos);
    EXPECT_EQ(test::file_content(record), written);

    // A write that fails while the tables are staged, and a removal refused, leave both alone.
    {
        test::InjectedFault fault(platform::FileStep::Write, 3);
        test::FaultScope scope(fault);
        result = write_tables(fixture(), busy_input(dir), recording_companion());
    }
    EXPECT_EQ(result.companion, platform::CompanionState::Dropped);
    ASSERT_FALSE(platform::write_file(dir / "notes.txt", "mine"));
    result = remove_tables(dir, swap_dir, recording_companion());
    EXPECT_EQ(result.problem, platform::SwapProblem::ForeignEntry);
    EXPECT_EQ(result.companion, platform::CompanionState::Dropped);
    EXPECT_EQ(test::file_content(record), written);
    EXPECT_EQ(record_of_files(dir), written);
    std::filesystem::remove(dir / "notes.txt");

    result = remove_tables(dir, swap_dir, recording_companion());
    ASSERT_TRUE(result.ok()) << result.error.message();
    EXPECT_EQ(result.set, platform::SetInPlace::New);
    EXPECT_EQ(result.companion, platform::CompanionState::InPlace);
    EXPECT_FALSE(table_set_present(dir));
    EXPECT_EQ(folder_state(dir).value_or(std::map<std::string, std::string>{}).size(), 0u);
    std::string none;
    for (std::size_t i = 0; i < TABLE_COUNT; ++i) none += "-\n";
    EXPECT_EQ(test::file_content(record), none);
    EXPECT_FALSE(std::filesystem::exists(swap_dir));
}

TEST(TableSetPresent, OnlyWhenAllEightAreThere) {
    ScratchDir scratch;
    const auto dir = scratch / "table";
    EXPECT_FALSE(table_set_present(dir));
    std::filesystem::create_directories(dir);
    for (TableId id : WRITE_ORDER) write_bytes(file_of(dir, id), Bytes{1});
    EXPECT_TRUE(table_set_present(dir));
    for (TableId id : WRITE_ORDER) {
        SCOPED_TRACE(table_file_name(id));
        std::filesystem::remove(file_of(dir, id));
        EXPECT_FALSE(table_set_present(dir));
        write_bytes(file_of(dir, id), Bytes{1});
    }
}

}  // namespace
}  // namespace vantrell
