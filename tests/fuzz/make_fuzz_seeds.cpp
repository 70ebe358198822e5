// make_fuzz_seeds <dir>: writes seed inputs for fuzz_game_index built from synthetic game
// archives, so the fuzzer starts from indexes that pass verification.

#include "fixtures/game_folder_fixture.h"
#include "fuzz_input.h"
#include "platform/platform.h"

#include <filesystem>
#include <iostream>

namespace {

using namespace vantrell;

// The seed is the index as one record, then for each data file a byte with its number and a record
// with its bytes. Whatever reads a seed has to take it apart in this same order.
Bytes seed_of(const test::GameArchive& archive) {
    Bytes out;
    fuzz::append_record(out, test::serialize_index(archive));
    for (const auto& [number, bytes] : archive.data_files) {
        // The number is stored in a single byte, so only the numbers 0 to 255 survive the cast.
        out.push_back(static_cast<std::uint8_t>(number));
        fuzz::append_record(out, bytes);
    }
    return out;
}

// Small stand-ins for the tables keep the seed short; they fail the layout checks.
test::GameArchive small_archive() {
    std::vector<test::PlannedChunk> plan;
    plan.push_back({0,
                    true,
                    {test::planned_file("system/table/gem.tbl", test::filler_bytes(72, 1)),
                     test::planned_file("a.bin", test::filler_bytes(40, 2))}});
    plan.push_back({1,
                    false,
                    {test::planned_file("b.bin", test::filler_bytes(16, 3)),
                     test::planned_file("system/table/gacha_lot.tbl", test::filler_bytes(36, 4))}});
    plan.push_back({1, true, {test::planned_file("system/table/skill_lot.tbl", test::filler_bytes(44, 5))}});
    test::GameArchive archive = test::pack_game_archive(plan, 2);
    // One hash needs exactly one size: an index whose two external lists differ in length does not
    // parse, and the seed would then stop at the first check.
    archive.external_file_hashes = {7};
    archive.external_file_sizes = {100};
    return archive;
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong call ends with 2 and a failed write with 1, so a script can tell them apart.
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds <dir>\n";
        return 2;
    }
    const std::filesystem::path dir = platform::path_from_utf8(argv[1]);
    std::filesystem::create_directories(dir);
    const std::pair<const char*, test::GameArchive> seeds[] = {
        {"small", small_archive()},
        {"standard", test::standard_game_archive()},
    };
    for (const auto& [name, archive] : seeds) {
        // A true result from write_file means failure. The first failure ends the run, and seeds
        // written before it stay in the folder.
        if (platform::write_file(dir / name, seed_of(archive))) {
            std::cerr << "make_fuzz_seeds: cannot write " << name << '\n';
            return 1;
        }
    }
    return 0;
}
