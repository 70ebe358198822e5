/*
 * Turns the bytes of three kinds of JSON file into typed results that carry either data or a
 * problem. The parse functions work on bytes alone; the read functions pass them to read_with,
 * which loads the file, turns read failures into faults and adds the file name. Settings and
 * application files go through typed_document, which refuses the whole document for one wrong
 * member. The mod parser runs the same two checks itself, because it still needs the text or the
 * parsed document after a failure to recover the mod's id.
 */
#include "loader/reloaded_files.h"

#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <array>

namespace vantrell {
namespace {

using enum JsonMemberType;

// The typed fields of Reloaded-II's classes for each file, as far as this program knows them: a
// member of another type makes Reloaded-II's reader fail on the whole file.
constexpr std::array SETTINGS_MEMBERS = {
    JsonMemberRule{"LauncherPath", Text},        JsonMemberRule{"ApplicationConfigDirectory", Text},
    JsonMemberRule{"ModConfigDirectory", Text},  JsonMemberRule{"ModUserConfigDirectory", Text},
    JsonMemberRule{"MiscConfigDirectory", Text}, JsonMemberRule{"PluginConfigDirectory", Text},
    JsonMemberRule{"LoaderPath32", Text},        JsonMemberRule{"LoaderPath64", Text},
    JsonMemberRule{"Bootstrapper32Path", Text},  JsonMemberRule{"Bootstrapper64Path", Text},
};

// parse_app_config takes only AppId, AppLocation and EnabledMods from the document; the other
// rules serve the type check alone.
constexpr std::array APP_MEMBERS = {
    JsonMemberRule{"AppId", Text},
    JsonMemberRule{"AppName", Text},
    JsonMemberRule{"AppLocation", Text},
    JsonMemberRule{"AppArguments", Text},
    JsonMemberRule{"WorkingDirectory", Text},
    JsonMemberRule{"EnabledMods", TextList},
    JsonMemberRule{"SortedMods", TextList},
    JsonMemberRule{"AutoInject", Flag},
    JsonMemberRule{"DontInject", Flag},
    JsonMemberRule{"PluginData", Object},
};

// Only ModId, ModName, ModVersion and ModDependencies end up in the manifest. The rest are listed
// so that a wrong type in one of them rejects the file.
constexpr std::array MOD_MEMBERS = {
    JsonMemberRule{"ModId", Text},
    JsonMemberRule{"ModName", Text},
    JsonMemberRule{"ModAuthor", Text},
    JsonMemberRule{"ModVersion", Text},
    JsonMemberRule{"ModDescription", Text},
    JsonMemberRule{"ModDll", Text},
    JsonMemberRule{"ModIcon", Text},
    JsonMemberRule{"ReleaseMetadataFileName", Text},
    JsonMemberRule{"ProjectUrl", Text},
    JsonMemberRule{"ModR2RManagedDll32", Text},
    JsonMemberRule{"ModR2RManagedDll64", Text},
    JsonMemberRule{"ModNativeDll32", Text},
    JsonMemberRule{"ModNativeDll64", Text},
    JsonMemberRule{"Tags", TextList},
    JsonMemberRule{"ModDependencies", TextList},
    JsonMemberRule{"OptionalDependencies", TextList},
    JsonMemberRule{"SupportedAppId", TextList},
    JsonMemberRule{"CanUnload", FlagOrNull},
    JsonMemberRule{"HasExports", FlagOrNull},
    JsonMemberRule{"IsLibrary", Flag},
    JsonMemberRule{"IsUniversalMod", Flag},
    JsonMemberRule{"PluginData", Object},
};

// The document as Reloaded-II takes it: parsed, an object, and every known member of its type.
// None, with the reason in `problem`, otherwise.
std::optional<nlohmann::json> typed_document(std::string_view bytes, std::span<const JsonMemberRule> members,
                                             JsonFileProblem& problem) {
    JsonParse parse = parse_json_document(bytes);
    // Assigned before the value is tested, so the caller's `problem` is overwritten on success as
    // well as on failure.
    problem = text_problem(parse, {});
    if (!parse.value) return std::nullopt;
    if (auto wrong = wrong_member(*parse.value, members)) {
        problem = std::move(*wrong);
        return std::nullopt;
    }
    // The explicit move matters: a member of a local object is not moved by a plain return, so the
    // whole JSON tree would be copied.
    return std::move(parse.value);
}

// Reads a file with the JSON limits and hands its bytes to a reader; a file that cannot be read
// gives the reader's empty result with the reason.
template <typename Read, typename Parse>
Read read_with(const std::filesystem::path& file, Parse parse) {
    const platform::FileBytes bytes = platform::read_file(file, JSON_FILE_MAX_BYTES);
    Read read;
    switch (bytes.outcome) {
    case platform::ReadOutcome::Read: read = parse(bytes.bytes); break;
    case platform::ReadOutcome::Missing: read.problem.fault = JsonFileFault::Missing; break;
    case platform::ReadOutcome::TooLarge: read.problem.fault = JsonFileFault::TooLarge; break;
    case platform::ReadOutcome::Unreadable: read.problem.fault = JsonFileFault::Unreadable; break;
    }
    // Set after the switch because the parser's result replaces all of `read`, its problem
    // included; a name set earlier would be lost. It is filled in on success too.
    read.problem.file = platform::path_to_utf8(file);
    return read;
}

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "ModId": "<id>" as written in a text no JSON reader takes; empty when it is not there plainly.
std::string id_in_text(std::string_view text) {
    // The closing quote is part of the key, so a longer name such as "ModIdOld" does not match.
    constexpr std::string_view KEY = "\"ModId\"";
    // An occurrence not followed by a colon and a quoted text, for example "ModId" used as a
    // value, is passed over and the search goes on from the next character.
    for (std::size_t at = text.find(KEY); at != std::string_view::npos; at = text.find(KEY, at + 1)) {
        std::size_t pos = at + KEY.size();
        const auto skip_space = [&] {
            while (pos < text.size() && is_json_space(text[pos])) ++pos;
        };
        skip_space();
        if (pos >= text.size() || text[pos] != ':') continue;
        ++pos;
        skip_space();
        if (pos >= text.size() || text[pos] != '"') continue;
        const std::size_t end = text.find_first_of("\"\\\n", pos + 1);
        if (end == std::string_view::npos || text[end] != '"') continue;
        return std::string(text.substr(pos + 1, end - pos - 1));
    }
    return {};
}

}  // namespace

ReloadedSettingsRead parse_reloaded_settings(std::string_view bytes) {
    ReloadedSettingsRead read;
    const auto document = typed_document(bytes, SETTINGS_MEMBERS, read.problem);
    if (!document) return read;
    read.settings.launcher = named_member(*document, "LauncherPath");
    read.settings.applications = named_member(*document, "ApplicationConfigDirectory");
    read.settings.mods = named_member(*document, "ModConfigDirectory");
    return read;
}

ReloadedSettingsRead read_reloaded_settings(const std::filesystem::path& file) {
    return read_with<ReloadedSettingsRead>(file, parse_reloaded_settings);
}

AppConfigRead parse_app_config(std::string_view bytes) {
    AppConfigRead read;
    const auto document = typed_document(bytes, APP_MEMBERS, read.problem);
    if (!document) return read;
    // Absent texts become empty, but EnabledMods stays optional so that a missing list can be told
    // from an empty one.
    read.config =
        AppConfig{string_member(*document, "AppId").value_or(""), string_member(*document, "AppLocation").value_or(""),
                  string_list_member(*document, "EnabledMods")};
    return read;
}

AppConfigRead read_app_config(const std::filesystem::path& file) {
    return read_with<AppConfigRead>(file, parse_app_config);
}

ModManifestRead parse_mod_config(std::string_view bytes) {
    ModManifestRead read;
    JsonParse parse = parse_json_document(bytes);
    read.problem = text_problem(parse, {});
    if (!parse.value) {
        // The raw bytes of a UTF-16 file would not contain the key as plain characters, so the
        // search prefers the decoded text and falls back to the bytes when decoding gives none.
        // `text` must stay alive during the call, because id_in_text gets a view into it.
        const MarkedText text = decode_marked_text(bytes);
        read.claimed_id = id_in_text(text.utf8 ? std::string_view(*text.utf8) : bytes);
        return read;
    }
    const nlohmann::json& document = *parse.value;
    if (auto wrong = wrong_member(document, MOD_MEMBERS)) {
        read.problem = std::move(*wrong);
        // Here the JSON itself parsed and only a member's type was wrong, so the id comes from the
        // document, with its escapes already resolved, and not from a text search.
        read.claimed_id = string_member(document, "ModId").value_or("");
        return read;
    }
    auto id = string_member(document, "ModId");
    // The document passed both checks but names no id: neither `manifest` nor `claimed_id` is set.
    // Callers must therefore test `manifest` and not rely on `problem` alone.
    if (!id) return read;
    // A missing name or dependency list becomes empty, while a missing version stays none.
    read.manifest = ModManifest{std::move(*id), string_member(document, "ModName").value_or(""),
                                string_member(document, "ModVersion"),
                                string_list_member(document, "ModDependencies").value_or(std::vector<std::string>{})};
    return read;
}

ModManifestRead read_mod_config(const std::filesystem::path& file) {
    return read_with<ModManifestRead>(file, parse_mod_config);
}

}  // namespace vantrell
