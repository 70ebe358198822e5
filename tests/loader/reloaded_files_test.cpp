// Reloaded-II's three JSON files in every encoding Reloaded-II reads them in, and in the broken
// forms it cannot read: each case is read in UTF-8, UTF-8 with its mark, and UTF-16 LE and BE with
// theirs, with the same outcome each time.

#include "loader/reloaded_files.h"
#include "text_encodings.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

// Names the reader a case goes through, so that one table and one loop can cover all three files.
enum class File { Settings, App, Mod };

// What a reader took, in one line: the fields it gives, "|" between them, "-" for none.
struct Outcome {
    JsonFileProblem problem;
    std::string fields;
    // The ModId picked out of a manifest that could not be read. It stays empty for the other two
    // files and for a manifest that was read without a fault.
    std::string claimed_id;
};

// A missing text shows as "-" and an empty one as nothing, so the two stay distinct in the joined
// line.
std::string shown(const std::optional<std::string>& text) { return text ? *text : "-"; }

// An empty list gives an empty text, which differs from the "-" that read() puts in for a list
// that is absent.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ",") + item;
    return out;
}

// Flattens the result of the chosen parser, so that a single string comparison covers every field
// the tests look at.
Outcome read(File file, std::string_view bytes) {
    switch (file) {
    case File::Settings: {
        const ReloadedSettingsRead read = parse_reloaded_settings(bytes);
        const ReloadedSettings& s = read.settings;
        // Settings are present even after a fault, with their fields unset, so a failed read shows
        // as "-|-|-" and not as a single "-".
        return {read.problem, shown(s.launcher) + "|" + shown(s.applications) + "|" + shown(s.mods), {}};
    }
    case File::App: {
        const AppConfigRead read = parse_app_config(bytes);
        if (!read.config) return {read.problem, "-", {}};
        const AppConfig& c = *read.config;
        return {read.problem,
                c.app_id + "|" + c.location + "|" + (c.enabled_mods ? joined(*c.enabled_mods) : std::string("-")),
                {}};
    }
    case File::Mod: {
        const ModManifestRead read = parse_mod_config(bytes);
        // The manifest can be absent without a fault: valid JSON that has no ModId gives "-" and a
        // problem of None.
        if (!read.manifest) return {read.problem, "-", read.claimed_id};
        const ModManifest& m = *read.manifest;
        return {read.problem, m.mod_id + "|" + m.name + "|" + shown(m.version) + "|" + joined(m.dependencies),
                read.claimed_id};
    }
    }
    // Each enumerator returns above; this covers a value outside the enumeration, so that no path
    // leaves the function without a result.
    return {};
}

// The rows fill these members by position, so a new member belongs at the end, with a default.
// Rows for files that read well can stop after fields.
struct Case {
    const char* name;
    File file;
    std::string text;  // UTF-8; saved in each encoding
    std::string fields;
    JsonFileFault fault = JsonFileFault::None;
    // Counted from 1; 0 means that the fault has no line to report.
    std::size_t line = 0;     // NotJson
    // Stays empty when the whole document has the wrong type, such as settings that are a list,
    // because no single member is to blame.
    std::string member = {};  // WrongMember
    std::string claimed_id = {};
};

using enum File;
using enum JsonFileFault;

// Paths and names with letters outside ASCII, one outside the Basic Multilingual Plane (a surrogate
// pair in UTF-16).
const std::string JUERGEN = "C:\\\\Users\\\\J\xC3\xBCrgen\\\\Reloaded-II\\\\";
// The path as it reads after JSON unescaping: the constant above holds two backslashes for each
// one here.
const std::string JUERGEN_READ = "C:\\Users\\J\xC3\xBCrgen\\Reloaded-II\\";
// The star is U+1F31F: four bytes in UTF-8, and the pair D83C DF1F in UTF-16.
const std::string STAR_NAME = "GBFR Mod Manager \xF0\x9F\x8C\x9F";

const Case CASES[] = {
    {"settings", Settings,
     "{\n  \"LauncherPath\": \"" + JUERGEN +
         "Reloaded-II.exe\",\n  \"ApplicationConfigDirectory\": \"\",\n"
         "  \"ModConfigDirectory\": \"" +
         JUERGEN + "Mods\",\n  \"FirstLaunch\": false\n}",
     JUERGEN_READ + "Reloaded-II.exe|-|" + JUERGEN_READ + "Mods"},
    {"settings with nulls and few keys", Settings, R"({"LauncherPath": null, "LoaderPath64": "C:\\L.dll"})", "-|-|-"},
    {"settings with a comment", Settings, "{\n  // moved to D:\n  \"ModConfigDirectory\": \"D:\\\\Mods\"\n}", "-|-|-",
     NotJson, 2},
    {"settings with a trailing comma", Settings,
     "{\n  \"LauncherPath\": \"C:\\\\R2\\\\Reloaded-II.exe\",\n  \"ModConfigDirectory\": \"C:\\\\R2\\\\Mods\",\n}",
     "-|-|-", NotJson, 4},
    {"settings cut short", Settings, "{\n  \"LauncherPath\": \"C:\\\\R2\\\\Reloaded-II.exe\",\n  \"ModConfigDir",
     "-|-|-", NotJson, 3},
    {"settings naming a folder by a number", Settings,
     R"({"LauncherPath": "C:\\R2\\Reloaded-II.exe", "ModConfigDirectory": 5})", "-|-|-", WrongMember, 0,
     "ModConfigDirectory"},
    {"settings that are a list", Settings, R"(["C:\\R2\\Reloaded-II.exe"])", "-|-|-", WrongMember},

    {"application", App,
     "{\n  \"AppId\": \"granblue_fantasy_relink.exe\",\n  \"AppLocation\": \"" + JUERGEN +
         "granblue_fantasy_relink.exe\",\n  \"EnabledMods\": [\"gbfrelink.utility.manager\", null, "
         "\"gbfr.vantrell\"],\n  \"AutoInject\": false,\n  \"WorkingDirectory\": null\n}",
     "granblue_fantasy_relink.exe|" + JUERGEN_READ +
         "granblue_fantasy_relink.exe|gbfrelink.utility.manager,gbfr.vantrell"},
    {"application without members", App, "{}", "||-"},
    {"application with a comment", App,
     "{\n  \"AppId\": \"granblue_fantasy_relink.exe\",\n  /* Vantrell */ \"EnabledMods\": []\n}", "-", NotJson, 3},
    {"application with a trailing comma", App,
     "{\n  \"AppId\": \"granblue_fantasy_relink.exe\",\n  \"EnabledMods\": [\"gbfr.vantrell\",]\n}", "-", NotJson, 3},
    {"application cut short", App, "{\n  \"AppId\": \"granblue_fan", "-", NotJson, 2},
    {"application enabling a text, not a list", App,
     R"({"AppId": "granblue_fantasy_relink.exe", "EnabledMods": "gbfr.vantrell"})", "-", WrongMember, 0, "EnabledMods"},
    {"application injecting by text", App, R"({"AutoInject": "false"})", "-", WrongMember, 0, "AutoInject"},

    {"manifest", Mod,
     "{\n  \"ModId\": \"gbfrelink.utility.manager\",\n  \"ModName\": \"" + STAR_NAME +
         "\",\n  \"ModVersion\": \"2.0.1\",\n  \"ModDependencies\": [\"reloaded.sharedlib.hooks\"],\n"
         "  \"CanUnload\": null,\n  \"IsLibrary\": false,\n  \"PluginData\": {\"GitHubDependencies\": {}}\n}",
     "gbfrelink.utility.manager|" + STAR_NAME + "|2.0.1|reloaded.sharedlib.hooks"},
    {"manifest without a ModId", Mod, R"({"ModName": "Nameless"})", "-"},
    {"manifest with a comment",
     Mod,
     "{\n  \"ModId\": \"gbfrelink.utility.manager\",\n  // 2.0.1\n  \"ModVersion\": \"2.0.1\"\n}",
     "-",
     NotJson,
     3,
     {},
     "gbfrelink.utility.manager"},
    {"manifest with a trailing comma",
     Mod,
     "{\n  \"ModDependencies\": [\"gbfrelink.utility.manager\"],\n  \"ModId\" : \"other.mod\",\n}",
     "-",
     NotJson,
     4,
     {},
     "other.mod"},
    {"manifest cut short",
     Mod,
     "{\n  \"ModId\": \"gbfrelink.utility.manager\",\n  \"ModVer",
     "-",
     NotJson,
     3,
     {},
     "gbfrelink.utility.manager"},
    {"manifest with a number for a version", Mod, R"({"ModId": "gbfrelink.utility.manager", "ModVersion": 2.0})", "-",
     WrongMember, 0, "ModVersion", "gbfrelink.utility.manager"},
    {"manifest with null for a flag", Mod, R"({"ModId": "a.mod", "IsUniversalMod": null})", "-", WrongMember, 0,
     "IsUniversalMod", "a.mod"},
};

TEST(ReloadedFiles, EachFileInEachEncodingAndItsBrokenForms) {
    for (const Case& c : CASES) {
        // The same expectations hold for each way of saving, so fields must come back as UTF-8 and
        // line numbers must count lines of the decoded text, not bytes of the file.
        for (const test::Saved saved : test::ALL_SAVED) {
            // Adds the case and the encoding to any failure below, which the bare comparisons
            // would not show.
            SCOPED_TRACE(std::string(c.name) + ", " + test::saved_name(saved));
            const Outcome outcome = read(c.file, test::saved_as(c.text, saved));
            EXPECT_EQ(outcome.fields, c.fields);
            EXPECT_EQ(outcome.problem.fault, c.fault);
            EXPECT_EQ(outcome.problem.line, c.line);
            EXPECT_EQ(outcome.problem.member, c.member);
            EXPECT_EQ(outcome.claimed_id, c.claimed_id);
            // Within this table a reason goes with NotJson and with no other fault; the check
            // compares two truth values, so it fails in both directions.
            EXPECT_EQ(outcome.problem.reason.empty(), c.fault != NotJson);
        }
    }
}

// Bytes that are not text in the encoding their mark names cannot be read: Reloaded-II's reader
// would see other characters than the file's author wrote.
TEST(ReloadedFiles, TextMalformedInItsEncodingIsNotText) {
    using namespace std::string_view_literals;
    // The first text has a lone FC byte, which UTF-8 does not allow. The second has the unit D83D,
    // the first half of a surrogate pair, followed by a quote instead of its second half. The
    // third ends in a single byte, half a UTF-16 unit. The sv suffix keeps the zero bytes in all
    // of them.
    const struct {
        std::string_view bytes;
        std::string_view encoding;
    } cases[] = {
        {"{\"ModId\": \"Gr\xFCn\"}"sv, "UTF-8"},
        {"\xFF\xFE{\0\"\0\x3D\xD8\"\0}\0"sv, "UTF-16 LE"},
        {"\xFE\xFF\0{\0}\0"sv, "UTF-16 BE"},
    };
    for (const auto& c : cases) {
        // The fault lies in the encoding and not in the members, so the three readers must report
        // it alike.
        for (const File file : {Settings, App, Mod}) {
            const Outcome outcome = read(file, c.bytes);
            EXPECT_EQ(outcome.problem.fault, NotText) << c.encoding;
            // For this fault the reason is the bare name of the encoding, not a parser's message.
            EXPECT_EQ(outcome.problem.reason, c.encoding);
        }
    }
}

}  // namespace
}  // namespace vantrell
