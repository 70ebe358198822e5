/*
 * Words what start-up learned about the paths, Reloaded-II's settings, Steam, the settings file
 * and the game's tables, both for the window and for the run log. The functions keep no state:
 * each picks its text from an enum or an optional in its argument. The small helpers return
 * clauses without a full stop, and the public functions build them into sentences or log lines. An
 * empty string means there is nothing to say, and callers test for it before adding separators.
 */
#include "app/sentences_start.h"

#include "app/sentences_game_data.h"
#include "loader/mod_ids.h"
#include "platform/platform.h"

namespace vantrell {

// The automatic sources are worded to follow "found", as origin_clause and found_game_line use
// them. "saved" and "typed or chosen by you" do not fit there, so origin_clause words those two
// itself.
std::string_view game_source_words(PathSource source) {
    switch (source) {
    case PathSource::None: return "not found";
    case PathSource::ReloadedII: return "through Reloaded-II";
    case PathSource::Steam: return "through Steam";
    case PathSource::InstallPlace: return "at a usual install place";
    case PathSource::Saved: return "saved";
    case PathSource::Typed: return "typed or chosen by you";
    }
    return "not found";
}

namespace {

// "Found through Steam.", and when a saved path gave way: "Found through Steam (the saved path no
// longer exists)."
std::string source_sentence(PathSource source, bool saved_gone, std::string_view none) {
    // Each case leaves out the full stop, because the ending is added once below, after the
    // optional note. The words for None come from the caller, as the game and Reloaded-II are
    // searched for in different places.
    std::string text;
    switch (source) {
    case PathSource::None: text = std::string(none); break;
    case PathSource::ReloadedII: text = "Found through Reloaded-II"; break;
    case PathSource::Steam: text = "Found through Steam"; break;
    case PathSource::InstallPlace: text = "Found at a usual install place"; break;
    case PathSource::Saved: text = "Saved in " + std::string(SETTINGS_FILE_NAME); break;
    case PathSource::Typed: text = "Typed or chosen in this window"; break;
    }
    // The note goes with any source, None included: a saved path can be gone with nothing found in
    // its place.
    return text + (saved_gone ? " (the saved path no longer exists)." : ".");
}

}  // namespace

// Only whether game_saved_gone is empty counts here; the lost path itself is printed by
// origin_clause for the run log.
std::string game_source_text(const ModPaths& paths) {
    return "Game path: " +
           source_sentence(paths.game_source, !paths.game_saved_gone.empty(), "Not found through Reloaded-II or Steam");
}

std::string reloaded_source_text(const ModPaths& paths) {
    return "Reloaded-II path: " + source_sentence(paths.reloaded_source, !paths.reloaded_saved_gone.empty(),
                                                  "Not found through Reloaded-II's settings or its usual places");
}

// Two inputs decide between silence and advice. A missing config is worth a line only if prefixes
// were searched; a config that was found is described by its place, except in the usual one.
std::string loader_config_text(const std::optional<LoaderConfig>& config, bool prefixes_searched) {
    if (!config) {
        if (!prefixes_searched) return {};
        return "Reloaded-II's settings (ReloadedII.json) were not found in the game's Proton prefix, another prefix or "
               "~/.wine: in the paths section, Browse to Reloaded-II.exe or type the folder holding ReloadedII.json.";
    }
    // Worked out before the switch because three of the cases print it. It is empty when the
    // config has no prefix, so those three places need one to be set.
    const std::string prefix = config->prefix ? platform::path_to_utf8(config->prefix->folder) : std::string();
    switch (config->place) {
    case LoaderConfigPlace::AppData: return {};
    case LoaderConfigPlace::Chosen:
        return "Reloaded-II's settings: the ReloadedII.json you chose, " + platform::path_to_utf8(config->file) + ".";
    case LoaderConfigPlace::GamePrefix: return "Reloaded-II's settings: in the game's Proton prefix, " + prefix + ".";
    // The app id is given as well as the folder, since the prefix belongs to something other than
    // the game and the player needs to tell which.
    case LoaderConfigPlace::OtherPrefix:
        return "Reloaded-II's settings: in the Proton prefix of Steam shortcut or game " + config->app_id + ", " +
               prefix + ".";
    case LoaderConfigPlace::WineHome: return "Reloaded-II's settings: in the Wine prefix " + prefix + ".";
    }
    return {};
}

namespace {

// Gives a clause to stand in parentheses in steam_problem_sentence. The meaning of detail depends
// on the fault: for NotKeyValues it is the whole reason, for InstallFolderNotPlain it is the
// folder name to quote.
std::string steam_file_reason(const SteamFileError& error) {
    switch (error.fault) {
    case SteamFileFault::None: return {};
    case SteamFileFault::CannotOpen: return "the file cannot be opened";
    case SteamFileFault::TooLarge: return "the file is larger than the limit";
    case SteamFileFault::CannotRead: return "the file cannot be read";
    case SteamFileFault::NotKeyValues: return error.detail;
    case SteamFileFault::NoLibraryBlock: return "it has no \"libraryfolders\" block";
    case SteamFileFault::NoAppStateBlock: return "it has no \"AppState\" block";
    case SteamFileFault::NoInstallFolder: return "it names no install folder";
    case SteamFileFault::InstallFolderNotPlain:
        return "its install folder \"" + error.detail + "\" is not a plain folder name";
    }
    return "the file cannot be read";
}

}  // namespace

// Returns a full sentence, which game_finding and game_path_line append to their own text. What
// problem.path holds depends on the kind: the library list, the game's manifest, or the place
// where Steam lists the game.
std::string steam_problem_sentence(const SteamProblem& problem) {
    switch (problem.kind) {
    case SteamProblemKind::None: return {};
    case SteamProblemKind::SteamNotFound: return "Steam was not found.";
    case SteamProblemKind::GameNotInLibraries: return "None of Steam's libraries holds Granblue Fantasy: Relink.";
    case SteamProblemKind::LibraryListUnreadable:
        return "Steam's library list " + problem.path + " could not be read (" + steam_file_reason(problem.reason) +
               ").";
    case SteamProblemKind::ManifestUnreadable:
        return "Steam's manifest of the game " + problem.path + " could not be read (" +
               steam_file_reason(problem.reason) + ").";
    case SteamProblemKind::ExecutableMissing:
        return "Steam lists the game in " + problem.path + ", but " + std::string(GAME_EXE_NAME) + " is not there.";
    }
    return {};
}

std::string settings_problem_clause(const SettingsLoad& load) {
    switch (load.problem) {
    case SettingsLoad::Problem::None: return {};
    case SettingsLoad::Problem::NotJson: return load.parser_reason;
    case SettingsLoad::Problem::TooLarge:
        // Whole-number division turns bytes into megabytes: 1048576 gives 1. A limit that is not a
        // multiple of that is rounded down, and one below it would read as 0.
        return "it is larger than " + std::to_string(SETTINGS_MAX_BYTES / (1024 * 1024)) +
               " MB, far more than any selection needs";
    case SettingsLoad::Problem::ReadFailed: return "the system refused to read the file, or reading it failed";
    }
    return {};
}

// Three outcomes: the file is held and left where it is, it was set aside under another name, or
// setting it aside failed as well. Each text says what became of the player's file, since the
// program goes on with defaults in all three.
std::string unreadable_settings_status(const SettingsLoad& load) {
    // A held file is answered first, because no copy was kept and none is needed: the promise here
    // is that saving waits until the file can be read.
    if (load.held) {
        const std::string error = load.read_error.empty() ? "reading it failed" : load.read_error;
        return std::string(SETTINGS_FILE_NAME) + " could not be read: " + error +
               ". Vantrell started from the defaults and will not save over your file until it can be read; close "
               "the program holding it and press Re-check.";
    }
    std::string text =
        "Your " + std::string(SETTINGS_FILE_NAME) + " could not be read (" + settings_problem_clause(load) + ")";
    // A name in kept_as means that keeping the file worked; when it is empty, keep_error explains
    // why it did not.
    if (!load.kept_as.empty()) {
        return text + ", so Vantrell started from the defaults; your file is kept as " + load.kept_as +
               " in the mod folder.";
    }
    return text + " and could not be kept as " + std::string(UNREADABLE_SETTINGS_FILE_NAME) + " (" + load.keep_error +
           "); Vantrell started from the defaults.";
}

// Version 1.2 run headless in /mods/v gives "Vantrell 1.2 --apply in /mods/v", so the log shows
// which way the program was started.
std::string run_start_line(std::string_view version, bool headless, const std::filesystem::path& mod_folder) {
    return "Vantrell " + std::string(version) + (headless ? " --apply" : "") + " in " +
           platform::path_to_utf8(mod_folder);
}

namespace {

// " (found through Steam)", " (from picker_settings.json)", and the saved path that gave way.
std::string origin_clause(PathSource source, const std::string& saved_gone) {
    std::string origin;
    switch (source) {
    case PathSource::Saved: origin = "from " + std::string(SETTINGS_FILE_NAME); break;
    case PathSource::Typed: origin = "typed or chosen by you"; break;
    case PathSource::InstallPlace: origin = "found at a usual install place"; break;
    // Takes the sources whose words follow "found", such as "found through Steam". None would read
    // "found not found", so the callers deal with an empty path before they come here.
    default: origin = "found " + std::string(game_source_words(source)); break;
    }
    // Joined with a semicolon inside the parentheses, for example " (found through Steam; the
    // saved path /old no longer exists)".
    if (!saved_gone.empty()) origin += "; the saved path " + saved_gone + " no longer exists";
    return " (" + origin + ")";
}

}  // namespace

std::string reloaded_path_line(const ModPaths& paths) {
    if (paths.reloaded_path.empty()) return "Reloaded-II: not found";
    return "Reloaded-II: " + paths.reloaded_path + origin_clause(paths.reloaded_source, paths.reloaded_saved_gone);
}

std::string game_path_line(const ModPaths& paths) {
    if (paths.game_path.empty()) {
        // Steam's reason is added only when there is one, giving "Game: not found. Steam was not
        // found."; otherwise the line ends after "not found".
        const std::string why = steam_problem_sentence(paths.game_search);
        return "Game: not found" + (why.empty() ? "" : ". " + why);
    }
    return "Game: " + paths.game_path + origin_clause(paths.game_source, paths.game_saved_gone);
}

// The second line dereferences both the tables and their error, so it relies on tables_readable
// being false only when a result with an error is present.
std::string game_tables_line(const SharedGameTables& tables) {
    if (tables_readable(tables)) return "The game's tables were read.";
    return "The game's tables could not be read: " + game_data_sentence(*tables->result.error);
}

// Any outcome other than Read is worded as a file that does not exist yet. An unreadable file must
// therefore go to unreadable_settings_status instead.
std::string settings_line(const SettingsLoad& load) {
    if (load.outcome == SettingsLoad::Outcome::Read)
        return "Settings read from " + std::string(SETTINGS_FILE_NAME) + ".";
    return "No " + std::string(SETTINGS_FILE_NAME) + " yet: starting from the defaults.";
}

std::string game_changed_line(const std::string& game_path) {
    return "Game: " + (game_path.empty() ? std::string("not set") : game_path);
}

// Meant for a source that was searched, as in "found the game through Steam at /games/x"; the
// words for Saved or Typed would not fit the sentence.
std::string found_game_line(PathSource source, const std::string& game_path) {
    return "The game path was empty; found the game " + std::string(game_source_words(source)) + " at " + game_path;
}

}  // namespace vantrell
