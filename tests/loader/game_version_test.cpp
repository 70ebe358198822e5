/*
 * Checks the reading of a version number from the resources of a Windows executable, both from
 * bytes in memory and from a file. A readable image must give the version with Problem::None, and
 * a damaged one no version together with a reason. Most inputs are small images from
 * build_pe_image, damaged by overwriting single fields at PeLayout offsets. The tests on real
 * executables are compiled only when VANTRELL_PE_FIXTURE_DIR names the folder that holds them.
 */
#include "loader/game_version.h"
#include "fixtures/pe_image.h"
#include "fixtures/temp_dir.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrell {
namespace {

using test::PeLayout;
using Problem = GameVersionProblem;

// A missing version becomes "none", so one comparison covers both outcomes and a failure prints
// the version that was read.
std::string version_text(const GameVersionRead& read) { return read.version ? read.version->text() : "none"; }

TEST(GameVersion, ReadsTheVersionResourceOfAHandMadeImage) {
    struct Case {
        const char* name;
        test::PeImageOptions options;
        std::string expected;
    };
    // Empty options give the default image, a PE32+ file with version 2.0.3; each other case
    // changes one option from there. The resource type name has to match without regard to case.
    const Case cases[] = {
        {"PE32+", {}, "2.0.3"},
        {"PE32", {.pe32_plus = false}, "2.0.3"},
        {"type name in small letters", {.type_name = u"user_defined_params"}, "2.0.3"},
        {"longer resource",
         {.params =
              [] {
                  auto p = test::version_params(2, 0, 6);
                  // Filler of 0xEE brings the data to 48 bytes. The version must still be 2.0.6,
                  // so extra bytes after the expected fields do no harm.
                  p.resize(48, 0xEE);
                  return p;
              }()},
         "2.0.6"},
        {"1.3.2", {.params = test::version_params(1, 3, 2)}, "1.3.2"},
    };
    for (const auto& c : cases) {
        const GameVersionRead read = read_game_version(test::build_pe_image(c.options));
        EXPECT_EQ(version_text(read), c.expected) << c.name;
        EXPECT_EQ(read.problem, Problem::None) << c.name;
    }
}

TEST(GameVersion, DamagedImagesGiveAReasonInsteadOfAVersion) {
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    struct Case {
        const char* name;
        Edit edit;
        Problem problem;
    };
    // The high bit of a resource entry's field: on the offset it means a subdirectory instead of
    // data, on the name it means a text instead of a number.
    constexpr std::uint32_t DIR = 0x80000000u;
    const std::uint32_t section = PeLayout::section(true);
    // A resource directory has a 16-byte header, with the counts of named and numbered entries at
    // 12 and 14, then 8-byte entries of name or id and offset. So ROOT + 24 is the name of the
    // second entry, IDS + 28 the offset of the second id, and LANG_108 + 20 the offset of the
    // first language. A data entry starts with its address, then its size at + 4. The case that
    // runs past the section starts inside it, with only 8 bytes left.
    const Case cases[] = {
        {"no MZ", [](auto& b) { b[0] = 'X'; }, Problem::NotWindowsProgram},
        {"PE header past the end", [](auto& b) { test::put_u32(b, 0x3C, 0x7FFFFFF0); }, Problem::NotWindowsProgram},
        {"unknown optional header", [](auto& b) { test::put_u16(b, PeLayout::OPTIONAL, 0x107); },
         Problem::HeadersDamaged},
        {"no resource directory", [](auto& b) { test::put_u32(b, PeLayout::resource_directory(true), 0); },
         Problem::NoResources},
        {"two data directories only", [](auto& b) { test::put_u32(b, PeLayout::directory_count(true), 2); },
         Problem::NoResources},
        {"section past the end of the file", [&](auto& b) { test::put_u32(b, section + 16, 0x10000); },
         Problem::SectionsCut},
        {"resource directory outside every section",
         [](auto& b) { test::put_u32(b, PeLayout::resource_directory(true), 0x50000); }, Problem::ResourcesOutside},
        {"data entry points outside the file", [](auto& b) { test::put_u32(b, PeLayout::DATA_108, 0x7FFFFF00); },
         Problem::ResourcesOutside},
        {"data runs past the section",
         [](auto& b) { test::put_u32(b, PeLayout::DATA_108, PeLayout::RSRC_RVA + PeLayout::RSRC_SIZE - 8); },
         Problem::ResourcesOutside},
        {"subdirectory outside the file", [](auto& b) { test::put_u32(b, PeLayout::IDS + 28, DIR | 0x00FFFFF0); },
         Problem::ResourcesOutside},
        {"type name outside the file", [](auto& b) { test::put_u32(b, PeLayout::ROOT + 24, DIR | 0x7FFFFFF0); },
         Problem::ResourcesOutside},
        {"entry count over the limit", [](auto& b) { test::put_u16(b, PeLayout::ROOT + 12, 0xFFFF); },
         Problem::ResourcesDamaged},
        {"language level is a directory", [](auto& b) { test::put_u32(b, PeLayout::LANG_108 + 20, DIR | 0x100); },
         Problem::ResourcesDamaged},
        {"id level is data", [](auto& b) { test::put_u32(b, PeLayout::IDS + 28, 0x0C0); }, Problem::ResourcesDamaged},
        {"no language", [](auto& b) { test::put_u16(b, PeLayout::LANG_108 + 14, 0); }, Problem::NoVersionResource},
        {"other id", [](auto& b) { test::put_u32(b, PeLayout::IDS + 24, 109); }, Problem::NoVersionResource},
        {"other type name", [](auto& b) { b[PeLayout::TYPE_NAME + 2] = 'X'; }, Problem::NoVersionResource},
        {"resource too short", [](auto& b) { test::put_u32(b, PeLayout::DATA_108 + 4, 15); },
         Problem::VersionResourceShort},
    };
    for (const auto& c : cases) {
        // Each case damages its own new image, so the reason can come only from that one edit.
        std::vector<std::uint8_t> bytes = test::build_pe_image();
        c.edit(bytes);
        const GameVersionRead read = read_game_version(bytes);
        EXPECT_EQ(version_text(read), "none") << c.name;
        EXPECT_EQ(read.problem, c.problem) << c.name;
    }
}

TEST(GameVersion, EveryTruncationIsRefused) {
    const std::vector<std::uint8_t> whole = test::build_pe_image();
    // The last round drops a single byte, so even the smallest cut at the end must be noticed. The
    // reason is left open; it only has to be something other than None.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const GameVersionRead read = read_game_version(std::span(whole).first(size));
        EXPECT_FALSE(read.version) << size;
        EXPECT_NE(read.problem, Problem::None) << size;
    }
}

TEST(SupportedGameVersion, IsTheTwoZeroSeries) {
    // The third part is free, so 2.0.0 and 2.0.255 both pass, while 2.1.0 fails on the second part
    // and 3.0.0 on the first.
    const std::pair<VersionNumber, bool> cases[] = {
        {{{1, 3, 2}}, false},  {{{2, 0, 0}}, true},  {{{2, 0, 3}}, true},
        {{{2, 0, 255}}, true}, {{{2, 1, 0}}, false}, {{{3, 0, 0}}, false},
    };
    for (const auto& [version, supported] : cases) {
        EXPECT_EQ(is_supported_game_version(version), supported) << version.text();
    }
}

#ifdef VANTRELL_PE_FIXTURE_DIR

// Executables made by the mingw toolchain at build time.
std::filesystem::path built(std::string_view name) {
    // Both parts are converted from UTF-8 explicitly, because on Windows a path made from plain
    // char text is read in the system code page.
    return platform::path_from_utf8(VANTRELL_PE_FIXTURE_DIR) / platform::path_from_utf8(name);
}

TEST(GameVersionOfBuiltExecutables, ReadsWhatTheResourceCompilerWrote) {
    // The second pair holds the expected version text and the reason. An executable without any
    // resources and one whose resources lack the version are told apart.
    const std::pair<const char*, std::pair<std::string, Problem>> cases[] = {
        {"with_version.exe", {"2.0.3", Problem::None}},
        {"without_version.exe", {"none", Problem::NoVersionResource}},
        {"no_resources.exe", {"none", Problem::NoResources}},
        {"missing.exe", {"none", Problem::CannotOpen}},
    };
    for (const auto& [name, expected] : cases) {
        const GameVersionRead read = read_game_version_file(built(name));
        EXPECT_EQ(version_text(read), expected.first) << name;
        EXPECT_EQ(read.problem, expected.second) << name;
    }
}

TEST(GameVersionOfBuiltExecutables, ATruncatedCopyIsRefused) {
    const auto bytes = test::file_content(built("with_version.exe"));
    ASSERT_TRUE(bytes);
    test::TempDir dir;
    const std::size_t half = bytes->size() / 2;
    // Nothing at all, the 64 bytes of the DOS header whose last field points to the PE header, 256
    // bytes, half the file, and all but the last byte.
    for (const std::size_t size : {std::size_t{0}, std::size_t{0x40}, std::size_t{0x100}, half, bytes->size() - 1}) {
        const auto copy = dir.write("cut.exe", std::string_view(*bytes).substr(0, size));
        const GameVersionRead read = read_game_version_file(copy);
        EXPECT_FALSE(read.version) << size;
        EXPECT_NE(read.problem, Problem::None) << size;
    }
    // At half the size the headers can still be read but the section data they promise is cut off,
    // so here the exact reason is checked too.
    const auto copy = dir.write("cut.exe", std::string_view(*bytes).substr(0, half));
    EXPECT_EQ(read_game_version_file(copy).problem, Problem::SectionsCut);
}

#endif

}  // namespace
}  // namespace vantrell
