#include "patch_test_support.h"

#include "fixtures/file_faults.h"
#include "patch/gacha_tables.h"
#include "patch/gem_tables.h"
#include "patch/table_writer.h"
#include "patch/trait_roll_tables.h"
#include "platform/platform.h"

#include <map>
#include <string>
#include <vector>

namespace vantrell {
namespace {

using patch_test::fixture;
using patch_test::read_bytes;
using patch_test::ScratchDir;
using patch_test::write_bytes;

// The order the writer must keep: a failure part-way leaves exactly the earlier files new.
const std::array<TableId, TABLE_COUNT> WRITE_ORDER{
    TableId::GachaLot, TableId::GachaRateGroup, TableId::Gem,     TableId::Gacha,
    TableId::SkillLot, TableId::SkillTypeLot,   TableId::GemRare, TableId::GemMixSuccess,
};

std::filesystem::path file_of(const std::filesystem::path& dir, TableId id) {
    return dir / std::string(table_file_name(id));
}

// An input that changes every one of the eight tables.
PatchInput busy_input(const std::filesystem::path& dir) {
    PatchInput input;
    input.table_dir = dir;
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
    const PatchInput input = busy_input(dir);
    ASSERT_FALSE(write_tables(fixture(), input));
    const auto expected = generated(input);
    for (TableId id : WRITE_ORDER) EXPECT_EQ(read_bytes(file_of(dir, id)), expected.at(id)) << table_file_name(id);

    // Spot checks that the right input reached the right table.
    EXPECT_EQ(load_u32(read_bytes(file_of(dir, TableId::Gacha)), 152), 100u);  // sigil only
    EXPECT_EQ(load_u32(read_bytes(file_of(dir, TableId::GemRare)), 64), 20u);  // above Lv15
    EXPECT_EQ(patch_test::field(read_bytes(file_of(dir, TableId::SkillLot)), TableId::SkillLot, 305, 8), 0u);  // mask
    EXPECT_EQ(patch_test::field(read_bytes(file_of(dir, TableId::Gem)), TableId::Gem, 778, 4), 0x3F488339u);   // pin
}

TEST(WriteTables, EmptyInputLeavesTheBuiltInTablesAsTheGameHasThem) {
    ScratchDir scratch;
    PatchInput input;
    input.table_dir = scratch.path();
    input.sigil_only = false;
    ASSERT_FALSE(write_tables(fixture(), input));
    for (TableId id : {TableId::Gacha, TableId::SkillTypeLot, TableId::GemRare, TableId::GemMixSuccess})
        EXPECT_EQ(read_bytes(file_of(scratch.path(), id)), builtin_bytes(id)) << table_file_name(id);
    EXPECT_EQ(read_bytes(file_of(scratch.path(), TableId::SkillLot)), fixture()[TableId::SkillLot]);

    Bytes gem = fixture()[TableId::Gem];
    gem[patch_test::field_at(TableId::Gem, 262, 57)] = 0;
    gem[patch_test::field_at(TableId::Gem, 640, 57)] = 0;
    EXPECT_SAME_IMAGE(read_bytes(file_of(scratch.path(), TableId::Gem)), gem);

    const Bytes lots = read_bytes(file_of(scratch.path(), TableId::GachaLot));
    for (std::size_t r : patch_test::transmarvel_rows())
        EXPECT_EQ(patch_test::field(lots, TableId::GachaLot, r, 16), 0u) << r;
    const Bytes rates = read_bytes(file_of(scratch.path(), TableId::GachaRateGroup));
    for (std::size_t r = 21; r <= 29; ++r) EXPECT_EQ(patch_test::field(rates, TableId::GachaRateGroup, r, 8), 0u) << r;
}

TEST(WriteTables, AGrantAboveLevel15AnywhereInTheListCounts) {
    ScratchDir scratch;
    PatchInput input;
    input.table_dir = scratch.path();
    input.picks = {{false, NONE_ID, 0x52A6E299, 15}, {false, NONE_ID, 0x2D85102A, 0}, {false, NONE_ID, 0x66CB28BA, 20}};
    ASSERT_FALSE(write_tables(fixture(), input));
    EXPECT_EQ(load_u32(read_bytes(file_of(scratch.path(), TableId::GemRare)), 64), 20u);
    EXPECT_EQ(
        patch_test::field(read_bytes(file_of(scratch.path(), TableId::GemMixSuccess)), TableId::GemMixSuccess, 27, 4),
        0u);
    EXPECT_EQ(read_bytes(file_of(scratch.path(), TableId::Gem))[patch_test::field_at(TableId::Gem, 891, 60)], 0);
}

TEST(WriteTables, ReplacesLargerOlderFilesWhole) {
    ScratchDir scratch;
    for (TableId id : WRITE_ORDER) write_bytes(file_of(scratch.path(), id), Bytes(100000, 0x5A));
    const PatchInput input = busy_input(scratch.path());
    ASSERT_FALSE(write_tables(fixture(), input));
    const auto expected = generated(input);
    for (TableId id : WRITE_ORDER)
        EXPECT_EQ(read_bytes(file_of(scratch.path(), id)), expected.at(id)) << table_file_name(id);
}

TEST(WriteTables, EqualInputGivesByteIdenticalFiles) {
    ScratchDir first;
    ScratchDir second;
    ASSERT_FALSE(write_tables(fixture(), busy_input(first.path())));
    ASSERT_FALSE(write_tables(fixture(), busy_input(second.path())));
    for (TableId id : WRITE_ORDER)
        EXPECT_EQ(read_bytes(file_of(first.path(), id)), read_bytes(file_of(second.path(), id))) << table_file_name(id);
}

TEST(WriteTables, AFolderThatCannotBeMadeStopsBeforeAnyFile) {
    ScratchDir scratch;
    write_bytes(scratch.path() / "mod", Bytes{1, 2, 3});  // a file where a folder is needed
    const auto dir = scratch.path() / "mod" / "table";
    std::error_code expected;
    std::filesystem::create_directories(dir, expected);
    ASSERT_TRUE(expected);
    EXPECT_EQ(write_tables(fixture(), busy_input(dir)), expected);
    EXPECT_EQ(read_bytes(scratch.path() / "mod"), (Bytes{1, 2, 3}));
}

// Everything in a table directory: file name -> content, folders as "<folder>".
std::map<std::string, std::string> folder_state(const std::filesystem::path& dir) {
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
std::map<std::string, std::string> write_old_set(const std::filesystem::path& dir) {
    for (TableId id : WRITE_ORDER) {
        if (id != TableId::SkillLot) write_bytes(file_of(dir, id), Bytes{'o', 'l', 'd'});
    }
    return folder_state(dir);
}

// A failure at any step, before the renames or during them: the old set is left exactly as it
// was, with no temporary beside it, and the injected error comes back unchanged.
struct FailingStep {
    platform::FileStep step;
    int at;
};

class WriteTablesFailingAt : public ::testing::TestWithParam<FailingStep> {};

TEST_P(WriteTablesFailingAt, LeavesTheOldSetUntouched) {
    ScratchDir scratch;
    const auto before = write_old_set(scratch.path());
    test::InjectedFault fault(GetParam().step, GetParam().at);
    std::error_code error;
    {
        test::FaultScope scope(fault);
        error = write_tables(fixture(), busy_input(scratch.path()));
    }
    EXPECT_EQ(error, fault.error);
    EXPECT_EQ(fault.failed_target, file_of(scratch.path(), WRITE_ORDER[static_cast<std::size_t>(GetParam().at)]));
    EXPECT_EQ(folder_state(scratch.path()), before);

    // The next apply goes through and replaces the whole set.
    ASSERT_FALSE(write_tables(fixture(), busy_input(scratch.path())));
    const auto expected = generated(busy_input(scratch.path()));
    EXPECT_EQ(folder_state(scratch.path()).size(), TABLE_COUNT);
    for (TableId id : WRITE_ORDER) EXPECT_EQ(read_bytes(file_of(scratch.path(), id)), expected.at(id));
}

std::vector<FailingStep> every_write_and_rename() {
    std::vector<FailingStep> steps;
    for (auto step : {platform::FileStep::Write, platform::FileStep::Rename}) {
        for (int at = 0; at < static_cast<int>(TABLE_COUNT); ++at) steps.push_back({step, at});
    }
    return steps;
}

INSTANTIATE_TEST_SUITE_P(EachTable, WriteTablesFailingAt, ::testing::ValuesIn(every_write_and_rename()),
                         [](const ::testing::TestParamInfo<FailingStep>& info) {
                             std::string name(table_file_name(WRITE_ORDER[static_cast<std::size_t>(info.param.at)]));
                             name = name.substr(0, name.find('.'));
                             return (info.param.step == platform::FileStep::Write ? "Write_" : "Rename_") + name;
                         });

TEST(WriteTables, AFailureOnTheFirstApplyLeavesNoTableAtAll) {
    ScratchDir scratch;
    test::InjectedFault fault(platform::FileStep::Rename, 7);
    test::FaultScope scope(fault);
    EXPECT_EQ(write_tables(fixture(), busy_input(scratch.path())), fault.error);
    EXPECT_EQ(folder_state(scratch.path()), (std::map<std::string, std::string>{}));
}

// Each table in turn is blocked by a folder of its name, as a real failure of its rename. The
// writer returns that rename's error and leaves every other table as it was.
class WriteTablesBlockedAt : public ::testing::TestWithParam<std::size_t> {};

TEST_P(WriteTablesBlockedAt, ReturnsTheErrorAndKeepsTheOldSet) {
    const std::size_t blocked = GetParam();
    ScratchDir scratch;
    write_old_set(scratch.path());
    const auto blocked_path = file_of(scratch.path(), WRITE_ORDER[blocked]);
    std::filesystem::remove(blocked_path);
    std::filesystem::create_directories(blocked_path / "inside");
    const auto before = folder_state(scratch.path());

    const std::error_code error = write_tables(fixture(), busy_input(scratch.path()));
    ASSERT_TRUE(error);
    EXPECT_EQ(error, platform::replace_file(blocked_path, Bytes{1}));
    EXPECT_EQ(folder_state(scratch.path()), before);
}

INSTANTIATE_TEST_SUITE_P(EachTable, WriteTablesBlockedAt, ::testing::Range<std::size_t>(0, TABLE_COUNT),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name(table_file_name(WRITE_ORDER[info.param]));
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace vantrell
