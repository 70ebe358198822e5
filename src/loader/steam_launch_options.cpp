/*
 * Finds, builds and reports the launch option with which Steam starts the game through this
 * program. Text from localconfig.vdf goes through parse_local_config to find_run_option, which
 * splits it into words by the rules of the given LaunchOptionForm and gives back positions in the
 * original text; run_option_sight then reduces the accounts to the one state to show. In the other
 * direction, launch_options_to_paste turns that state into new text, using such positions to
 * replace our part and leave the player's words as written. Steam's files are read here and not
 * written.
 */
#include "loader/steam_launch_options.h"

#include "loader/key_values.h"
#include "loader/mod_ids.h"
#include "platform/platform.h"
#include "platform/run_command.h"
#include "platform/unicode_text.h"

#include <algorithm>
#include <charconv>

namespace vantrell {

LaunchOptionForm native_launch_option_form() {
#ifdef _WIN32
    return LaunchOptionForm::Windows;
#else
    return LaunchOptionForm::Posix;
#endif
}

// Puts the program in double quotes, followed by RUN_OPTION and STEAM_COMMAND; in Posix form
// /opt/a$b becomes "/opt/a\$b". None means the path cannot be written in this form, and
// launch_options_with_run passes that on.
std::optional<std::string> run_launch_option(std::string_view program, LaunchOptionForm form) {
    // Steam puts the game's command where STEAM_COMMAND stands, so a path containing that text
    // would be altered.
    if (program.empty() || !is_valid_utf8(program) || program.find(STEAM_COMMAND) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string quoted = "\"";
    for (const char c : program) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        if (c == '"' && form == LaunchOptionForm::Windows) return std::nullopt;
        // Inside a shell's double quotes these four keep a meaning unless a backslash goes first.
        if (form == LaunchOptionForm::Posix && std::string_view("\"$`\\").find(c) != std::string_view::npos) {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\" " + std::string(RUN_OPTION) + " " + std::string(STEAM_COMMAND);
}

//---------------------------------------------------------------------------------------------
// Finding our option among the player's

namespace {

// One word of a launch option: its value, and where it is written in the text.
struct Word {
    std::string value;
    std::size_t begin = 0;
    std::size_t end = 0;
};

bool is_shell_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Words as a POSIX shell reads them: quotes and backslashes, nothing expanded. Operators and the
// like stay inside words, which is all that finding three words needs.
std::vector<Word> shell_words(std::string_view text) {
    std::vector<Word> words;
    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && is_shell_blank(text[pos])) ++pos;
        if (pos == text.size()) return words;
        Word& word = words.emplace_back(Word{.value = {}, .begin = pos, .end = pos});
        // Quotes and escapes are handled inside this loop, so a blank within them does not end the
        // word and neighbouring pieces join: /opt/"a b"/x is one word with the value /opt/a b/x.
        while (pos < text.size() && !is_shell_blank(text[pos])) {
            const char c = text[pos++];
            if (c == '\'') {
                // Single quotes have no escapes. An unclosed one takes the rest of the text, and
                // both min calls keep npos from becoming a position past the end.
                const std::size_t close = std::min(text.find('\'', pos), text.size());
                word.value.append(text.substr(pos, close - pos));
                pos = std::min(close + 1, text.size());
            } else if (c == '"') {
                while (pos < text.size() && text[pos] != '"') {
                    // Before other characters the backslash stays as text: "a\b" keeps it, while
                    // "a\$b" gives a$b.
                    if (text[pos] == '\\' && pos + 1 < text.size() &&
                        std::string_view("$`\"\\\n").find(text[pos + 1]) != std::string_view::npos) {
                        ++pos;
                    }
                    word.value += text[pos++];
                }
                if (pos < text.size()) ++pos;
            } else if (c == '\\' && pos < text.size()) {
                // Outside quotes a backslash makes the next character plain, even a blank. One
                // that ends the text has nothing to act on and is kept by the branch below.
                word.value += text[pos++];
            } else {
                word.value += c;
            }
        }
        word.end = pos;
    }
}

bool is_windows_blank(char c) { return c == ' ' || c == '\t'; }

// Words as Windows splits a command line, the first one being the program.
std::vector<Word> windows_words(std::string_view text) {
    std::vector<std::string> values = platform::split_windows_command_line(text);
    std::vector<Word> words(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        words[i].value = std::move(values[i]);
        // The split gives values without positions, so the start comes from the length of the text
        // left from word i on: in a.exe --run x, 13 characters, 7 are left from word 1, so it
        // begins at 6. Word 0 keeps begin 0.
        if (i > 0) words[i].begin = text.size() - platform::windows_command_line_from(text, i)->size();
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A word ends where the next begins, less the blanks between, which keeps its closing
        // quote inside the range.
        std::size_t end = i + 1 < words.size() ? words[i + 1].begin : text.size();
        while (end > words[i].begin && is_windows_blank(text[end - 1])) --end;
        words[i].end = end;
    }
    return words;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Goes from the strongest match to the weakest: equal text, then the same entry for the file
// system, then a file name that starts with vantrell in any case. The last catches a copy that was
// moved or renamed, such as /old/Vantrell-2, by its name alone, so that file need not exist.
RunOptionPresence which_program(std::string_view word, std::string_view program) {
    if (word.empty()) return RunOptionPresence::Absent;
    if (word == program) return RunOptionPresence::ThisProgram;
    if (!program.empty() && platform::same_entry(platform::path_from_utf8(word), platform::path_from_utf8(program))) {
        return RunOptionPresence::ThisProgram;
    }
    // Both separators count on either system. With none, npos + 1 wraps to 0 and the whole word is
    // the name.
    const std::string_view name = word.substr(word.find_last_of("/\\") + 1);
    constexpr std::string_view OURS = "vantrell";
    if (name.size() < OURS.size()) return RunOptionPresence::Absent;
    for (std::size_t i = 0; i < OURS.size(); ++i) {
        if (ascii_lower(name[i]) != OURS[i]) return RunOptionPresence::Absent;
    }
    return RunOptionPresence::OtherVantrell;
}

bool has_words(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return !is_shell_blank(c); });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_shell_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_shell_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

RunOptionSearch find_run_option(std::string_view launch_options, std::string_view program, LaunchOptionForm form) {
    const std::vector<Word> words =
        form == LaunchOptionForm::Posix ? shell_words(launch_options) : windows_words(launch_options);
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        if (words[i + 1].value != RUN_OPTION || words[i + 2].value != STEAM_COMMAND) continue;
        const RunOptionPresence presence = which_program(words[i].value, program);
        if (presence == RunOptionPresence::Absent) continue;
        const std::size_t begin = words[i].begin;
        const std::size_t end = words[i + 2].end;
        const bool others = has_words(launch_options.substr(0, begin)) || has_words(launch_options.substr(end));
        return {presence, begin, end, others};
    }
    return {.other_options = has_words(launch_options)};
}

std::optional<std::string> launch_options_with_run(std::string_view existing, std::string_view program,
                                                   LaunchOptionForm form) {
    const std::optional<std::string> ours = run_launch_option(program, form);
    if (!ours) return std::nullopt;
    const RunOptionSearch found = find_run_option(existing, program, form);
    if (found.presence == RunOptionPresence::ThisProgram) return std::string(existing);
    if (found.presence == RunOptionPresence::OtherVantrell) {
        return std::string(existing.substr(0, found.begin)) + *ours + std::string(existing.substr(found.end));
    }
    // The first STEAM_COMMAND marks where the game's command goes. Our option takes its place and
    // brings its own, so in A=1 STEAM_COMMAND -x the A=1 stays in front and -x stays behind.
    if (const std::size_t command = existing.find(STEAM_COMMAND); command != std::string_view::npos) {
        return std::string(existing.substr(0, command)) + *ours +
               std::string(existing.substr(command + STEAM_COMMAND.size()));
    }
    // Without STEAM_COMMAND, Steam hands the whole text to the game as arguments, so it must
    // follow ours: -x becomes our option, a blank and -x. Empty or blank text gives our option
    // alone.
    const std::string_view words = trimmed(existing);
    return words.empty() ? *ours : *ours + " " + std::string(words);
}

//---------------------------------------------------------------------------------------------
// Steam's per-user settings

const GameLaunchOptions* LocalConfigLaunchOptions::find(std::string_view app_id) const {
    for (const GameLaunchOptions& game : games) {
        if (game.app_id == app_id) return &game;
    }
    return nullptr;
}

LocalConfigLaunchOptions parse_local_config(std::string_view text, std::string_view program, LaunchOptionForm form) {
    LocalConfigLaunchOptions result;
    const KeyValuesDocument document = parse_key_values(text);
    if (!document.ok()) {
        result.fault = LocalConfigFault::NotKeyValues;
        result.detail = document.error;
        return result;
    }
    // Readable KeyValues text without this root block is some other file, and gets a fault of its
    // own.
    const KeyValue* block = find_key(document.entries, "UserLocalConfigStore");
    if (!block || !block->block) {
        result.fault = LocalConfigFault::NotLocalConfig;
        return result;
    }
    for (const std::string_view key : {"Software", "Valve", "Steam", "apps"}) {
        block = find_key(block->children, key);
        if (!block || !block->block) return result;  // no app has settings yet
    }
    // The order of GAME_STEAM_APP_IDS becomes the order of games, which decides in
    // run_option_sight between equal finds.
    for (const std::string_view app_id : GAME_STEAM_APP_IDS) {
        const KeyValue* app = find_key(block->children, app_id);
        if (!app || !app->block) continue;
        const std::string* options = find_text(app->children, "LaunchOptions");
        if (!options) continue;
        result.games.push_back({std::string(app_id), *options, find_run_option(*options, program, form)});
    }
    return result;
}

namespace {

LocalConfigLaunchOptions read_local_config(const std::filesystem::path& file, std::string_view program,
                                           LaunchOptionForm form) {
    const platform::FileBytes read = platform::read_file(file, KEY_VALUES_MAX_BYTES);
    LocalConfigLaunchOptions result;
    switch (read.outcome) {
    case platform::ReadOutcome::Read: return parse_local_config(read.bytes, program, form);
    case platform::ReadOutcome::Missing: result.fault = LocalConfigFault::Missing; break;
    case platform::ReadOutcome::Unreadable: result.fault = LocalConfigFault::Unreadable; break;
    case platform::ReadOutcome::TooLarge: result.fault = LocalConfigFault::TooLarge; break;
    }
    return result;
}

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The account id (the low 32 bits of the SteamID64 that loginusers.vdf names users by) of the
// user marked MostRecent; none when the file says nothing usable.
std::optional<std::string> most_recent_account(const std::filesystem::path& steam_folder) {
    const platform::FileBytes read =
        platform::read_file(steam_folder / "config" / "loginusers.vdf", KEY_VALUES_MAX_BYTES);
    if (!read.ok()) return std::nullopt;
    const KeyValuesDocument document = parse_key_values(read.bytes);
    const KeyValue* users = find_key(document.entries, "users");
    if (!users || !users->block) return std::nullopt;
    for (const KeyValue& user : users->children) {
        const std::string* recent = user.block ? find_text(user.children, "MostRecent") : nullptr;
        if (!recent || *recent != "1") continue;
        std::uint64_t steam_id = 0;
        const auto [end, error] = std::from_chars(user.key.data(), user.key.data() + user.key.size(), steam_id);
        // The whole key must be a number: from_chars stops at the first other character, and
        // reports a value too large for 64 bits as an error.
        if (error != std::errc() || end != user.key.data() + user.key.size()) continue;
        // The userdata folders are named by this low half. A key of 4294967301, which is 2 to the
        // 32nd plus 5, gives 5.
        return std::to_string(steam_id & 0xFFFFFFFFu);
    }
    return std::nullopt;
}

// Account ids by number; the ids are digits only.
bool account_before(const SteamAccountLaunchOptions& a, const SteamAccountLaunchOptions& b) {
    if (a.most_recent != b.most_recent) return a.most_recent;
    // A shorter number is the smaller one: 99 goes before 100, which a plain text comparison would
    // reverse.
    if (a.account_id.size() != b.account_id.size()) return a.account_id.size() < b.account_id.size();
    return a.account_id < b.account_id;
}

}  // namespace

std::vector<SteamAccountLaunchOptions> read_steam_launch_options(const std::vector<std::string>& steam_folders,
                                                                 std::string_view program, LaunchOptionForm form) {
    std::vector<SteamAccountLaunchOptions> accounts;
    std::vector<std::filesystem::path> seen;
    for (const std::string& folder : steam_folders) {
        const std::filesystem::path steam = platform::path_from_utf8(folder);
        const std::filesystem::path userdata = steam / "userdata";
        if (!platform::folder_exists(userdata)) continue;
        // Two Steam folders may lead to one userdata through links, so resolved paths are
        // compared; where one cannot be resolved, the path as given serves.
        const std::filesystem::path resolved = platform::resolved_path(userdata).value_or(userdata);
        if (std::find(seen.begin(), seen.end(), resolved) != seen.end()) continue;
        seen.push_back(resolved);

        const std::optional<std::string> recent = most_recent_account(steam);
        std::vector<SteamAccountLaunchOptions> found;
        for (const std::filesystem::path& entry :
             platform::list_directory(userdata, MAX_STEAM_ACCOUNTS).value_or(std::vector<std::filesystem::path>{})) {
            std::string name = platform::path_to_utf8(entry.filename());
            if (!all_digits(name) || !platform::folder_exists(entry)) continue;
            const std::filesystem::path local_config = entry / "config" / "localconfig.vdf";
            // With recent empty no account is marked, as an empty optional equals no name. An
            // account whose file cannot be read is still listed, with its fault.
            found.push_back({.account_id = name,
                             .local_config = local_config,
                             .most_recent = recent == name,
                             .options = read_local_config(local_config, program, form)});
        }
        // Sorted within one Steam folder, so accounts of an earlier folder stay ahead of the most
        // recent one of a later folder.
        std::sort(found.begin(), found.end(), account_before);
        for (auto& account : found) accounts.push_back(std::move(account));
    }
    return accounts;
}

//---------------------------------------------------------------------------------------------
// What the window says about the option

SteamRunOptionSight run_option_sight(const std::vector<SteamAccountLaunchOptions>& accounts, std::string_view program) {
    SteamRunOptionSight sight;
    sight.program = std::string(program);
    for (const SteamAccountLaunchOptions& account : accounts) {
        // The first account whose settings could be read decides, and later ones do not count; the
        // sorting put the most recent user of a Steam folder in front.
        if (account.options.fault != LocalConfigFault::None) continue;
        sight.account_id = account.account_id;
        sight.setting = RunOptionSetting::NotSet;
        const GameLaunchOptions* shown = nullptr;
        for (const GameLaunchOptions& game : account.options.games) {
            if (game.run.presence == RunOptionPresence::ThisProgram) {
                shown = &game;
                sight.setting = RunOptionSetting::ThisProgram;
                break;
            }
            // A game set to another copy replaces a plain one shown earlier, and the second test
            // keeps the first such game: with one plain game and then two such, the second of the
            // three is shown.
            if (game.run.presence == RunOptionPresence::OtherVantrell &&
                sight.setting != RunOptionSetting::OtherVantrell) {
                shown = &game;
                sight.setting = RunOptionSetting::OtherVantrell;
            }
            if (!shown) shown = &game;
        }
        if (shown) sight.launch_options = shown->text;
        return sight;
    }
    return sight;
}

SteamRunOptionSight steam_run_option_sight(const std::vector<std::string>& steam_folders, std::string_view program,
                                           LaunchOptionForm form) {
    return run_option_sight(read_steam_launch_options(steam_folders, program, form), program);
}

std::optional<std::string> launch_options_to_paste(const SteamRunOptionSight& sight, LaunchOptionForm form) {
    // With the setting Unknown there is no text of the player's to merge with, so the option is
    // given alone.
    if (sight.setting == RunOptionSetting::Unknown) return run_launch_option(sight.program, form);
    return launch_options_with_run(sight.launch_options, sight.program, form);
}

}  // namespace vantrell
