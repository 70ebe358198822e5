/*
 * Pins hash_game_path to known 64-bit values and checks that the spelling of a path does not
 * change its hash. The gem.tbl value from the vector table is used again for the other spellings.
 */
#include "gamedata/path_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace vantrell {
namespace {

struct HashVector {
    std::string_view path;
    std::uint64_t hash;
};

// XXH64 seed 0 of the game paths, as computed with Debian's libxxhash.
constexpr HashVector VECTORS[] = {
    {"", 0xef46db3751d8e999},
    {"system/table/gem.tbl", 0x50f79d6535793b04},
    {"system/table/gacha_lot.tbl", 0x46f38fc2b90493af},
    {"system/table/skill_lot.tbl", 0x964e92ce8e456735},
    {"system/table/gacha.tbl", 0xefbe5161c565c027},
    {"system/table/gacha_rate_group.tbl", 0xfd1df90d42b9f71f},
    {"system/table/skill_type_lot.tbl", 0x699459ba4f3b43b3},
    {"system/table/gem_rare.tbl", 0x1d81963bef42abeb},
    {"system/table/gem_mix_success.tbl", 0x71321d2106d7fffe},
};

// The empty path is among the vectors: it has a hash like the rest and is not refused.
TEST(PathHash, MatchesTheKnownVectors) {
    for (const HashVector& v : VECTORS) {
        EXPECT_EQ(hash_game_path(v.path), v.hash) << v.path;
    }
}

TEST(PathHash, BackslashesAndUpperCaseHashLikeTheNormalPath) {
    // The second spelling differs by case alone and the third by one backslash alone, so either
    // rule failing shows up separately.
    for (const std::string_view path : {"System\\Table\\GEM.tbl", "SYSTEM/TABLE/GEM.TBL", "system\\table/gem.tbl"}) {
        EXPECT_EQ(hash_game_path(path), 0x50f79d6535793b04u) << path;
    }
    // Only ASCII letters fold; other bytes pass through unchanged.
    EXPECT_EQ(normalise_game_path("A\xC3\x84/B"), "a\xC3\x84/b");
}

}  // namespace
}  // namespace vantrell
