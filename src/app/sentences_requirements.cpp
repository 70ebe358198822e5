/*
 * Turns the result of a requirements check, held in a RequirementStatus, into text for the player
 * and the run log. requirement_findings builds one list: game_finding supplies the first entry,
 * then the add_ helpers append to the same vector, so their call order is the order shown.
 * requirements_summary judges separately whether the loader mod and its dependencies are
 * installed, and requirements_log_lines puts that headline and the findings together under one
 * prefix. The helpers share nothing but the status they read and the vector they fill; one with
 * nothing to report leaves the vector as it was.
 */
#include "app/sentences_requirements.h"

#include "app/sentences_reloaded.h"
#include "app/sentences_start.h"

#include <algorithm>

namespace vantrell {
namespace {

// The quotation marks are part of the displayed text. Being a string_view, it has to be wrapped in
// std::string wherever it is joined with +.
constexpr std::string_view PATHS_SECTION = "\"Reloaded-II / game paths\"";

// Gives exactly one finding: the first check that fails returns, and Good is reached only when all
// have passed. The order matters, because each message takes for granted what the checks before it
// settled: a path is set, something exists there, it is not a folder, and its version was read.
Finding game_finding(const GameCheck& game) {
    if (game.path.empty()) {
        std::string text = "Game not found: set the game's .exe under " + std::string(PATHS_SECTION) + ".";
        // Steam's reason is an empty string when there is no problem to report; the test keeps a
        // stray space from being added after the full stop.
        if (const std::string why = steam_problem_sentence(game.search_problem); !why.empty()) text += " " + why;
        return {FindingTone::Warning, std::move(text)};
    }
    if (!game.found) {
        return {FindingTone::Warning,
                "Game not found at " + game.path + ": check the game's .exe under " + std::string(PATHS_SECTION) + "."};
    }
    // A folder can pass the found check above, so it is caught here, before the version is looked
    // at. Otherwise the player could be told about an unreadable version when the real mistake is
    // having chosen the folder instead of the .exe in it.
    if (game.folder) {
        return {FindingTone::Warning, "The game path " + game.path +
                                          " is a folder: choose the game's .exe inside the folder (" +
                                          std::string(GAME_EXE_NAME) + ") under " + std::string(PATHS_SECTION) + "."};
    }
    // A Note and not a Warning, because an unknown version does not by itself keep the tables from
    // being read. This return also guards the dereferences of game.version below.
    if (!game.version) {
        return {FindingTone::Note, "Game found, but its version cannot be read (" +
                                       std::string(version_problem_words(game.version_problem)) +
                                       "). Vantrell can still use it if it can read the game's tables; if it cannot, "
                                       "it says so on this page."};
    }
    const std::string found = game.version->text();
    if (!is_supported_game_version(*game.version)) {
        // A game newer than this program cannot be helped by updating the game.
        const std::string advice = *game.version < SUPPORTED_GAME_LOWEST
                                       ? "update the game, or use a Vantrell release made for " + found + "."
                                       : "use a Vantrell release made for " + found + ".";
        return {FindingTone::Warning, "Game " + found + " found, but this Vantrell is made for " +
                                          std::string(SUPPORTED_GAME_TEXT) + ": " + advice};
    }
    return {FindingTone::Good, "Game " + found + " found."};
}

// Only when the loader is installed; a missing loader is the summary's business.
void add_loader_finding(const RequirementStatus& status, std::vector<Finding>& out) {
    // The first entry of required_mods is taken to be the loader itself, here and in
    // add_registration_findings, so that order must be kept. The empty test has to come first, as
    // front() on an empty vector is undefined.
    if (status.required_mods.empty() || !status.required_mods.front().installed) return;
    const std::string needed = LOWEST_LOADER_VERSION.text();
    const std::string game = std::string(SUPPORTED_GAME_TEXT);
    // No version and an unparsable version both give a Note: nothing is known to be wrong, so the
    // text only names the version needed and leaves the comparison to the player.
    if (!status.loader_version) {
        out.push_back({FindingTone::Note, "The installed loader mod does not say which version it is. Game " + game +
                                              " needs version " + needed +
                                              " or later of it: if Reloaded-II shows an older one, update it there."});
        return;
    }
    // Parsed for the comparison only. The messages quote the mod's own text, so the player sees
    // the same string the mod gives.
    const auto version = parse_version_number(*status.loader_version);
    if (!version) {
        out.push_back({FindingTone::Note, "The installed loader mod gives its version as \"" + *status.loader_version +
                                              "\", which is not a version number. Game " + game + " needs version " +
                                              needed +
                                              " or later of it: if Reloaded-II shows an older one, update it there."});
        return;
    }
    // A loader exactly at the lowest version passes, and a recent enough loader adds no finding at
    // all.
    if (*version < LOWEST_LOADER_VERSION) {
        out.push_back({FindingTone::Warning, "Loader " + std::string(LOADER_MOD_ID) + " " + *status.loader_version +
                                                 " is older than " + needed + ", the first that serves game " + game +
                                                 ": update it in Reloaded-II."});
    }
}

// The separator goes in front of a name once there is text before it, so none trails at the end:
// gem.tbl and gacha_lot.tbl give "gem.tbl, gacha_lot.tbl". An empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// "gem.tbl wins", "gem.tbl, gacha_lot.tbl win".
std::string tables_win(const std::vector<std::string>& tables) {
    // The verb follows the number of names. Expects at least one table, since an empty list would
    // leave only the verb.
    return joined(tables) + (tables.size() == 1 ? " wins" : " win");
}

// Adds one finding for each conflicting mod, in the order given. It is a Warning only where the
// other mod's tables win, because only then do the player's picks lose to it.
void add_conflict_findings(const TableConflicts& conflicts, std::vector<Finding>& out) {
    for (const TableConflict& mod : conflicts.mods) {
        // The id is always shown, as it identifies the mod even when the name is missing. Name
        // "Gems" with id "a.gems" gives "Gems (a.gems)"; without a name it is just "a.gems".
        const std::string who = mod.mod_name.empty() ? mod.mod_id : mod.mod_name + " (" + mod.mod_id + ")";
        switch (mod.winner) {
        case ConflictWinner::Them:
            out.push_back({FindingTone::Warning,
                           who + " loads after Vantrell: its " + tables_win(mod.tables) +
                               ". To give the game your picks, untick it for the game in Reloaded-II, or drag "
                               "Vantrell below it in the game's mod list."});
            break;
        // The player's picks still reach the game here, so the text explains the overlap and asks
        // for nothing.
        case ConflictWinner::Us:
            out.push_back({FindingTone::Note, who + " also changes " + joined(mod.tables) +
                                                  ", but loads before Vantrell: Vantrell's " + tables_win(mod.tables) +
                                                  "."});
            break;
        // With Vantrell not enabled there is no load order to compare, so the text says whose copy
        // is used now. The advice to enable Vantrell comes from add_registration_findings.
        case ConflictWinner::NotLoaded:
            out.push_back({FindingTone::Note, who + " changes " + joined(mod.tables) +
                                                  ": while Vantrell is not enabled for the game, its copy is the "
                                                  "one the game gets."});
            break;
        }
    }
    // Stands outside the loop so that it is also reported when no conflict was found: after a
    // partial search an empty list does not prove that there are none.
    if (conflicts.cut_short) {
        out.push_back({FindingTone::Note,
                       "The Mods folder or the list of enabled mods is very large: only part of it was looked "
                       "through for other mods that change the same tables."});
    }
}

// Speaks up only for NotSeen; any other value of sight adds nothing. It gives at most one finding,
// worded by whether another copy is being loaded.
void add_mod_folder_finding(const ModFolderCheck& check, std::vector<Finding>& out) {
    if (check.sight != ModFolderSight::NotSeen) return;
    // The other copy gets its own advice: moving this folder in beside it would leave two copies,
    // so the text says to start that one or to replace it.
    if (!check.loaded_copy.empty()) {
        out.push_back({FindingTone::Warning, "Reloaded-II does not see this folder (" + check.mod_folder +
                                                 ") but loads another copy of Vantrell from " + check.loaded_copy +
                                                 ": start Vantrell from there, or move this folder into "
                                                 "Reloaded-II's Mods folder " +
                                                 check.mods_folder + " in place of that copy."});
        return;
    }
    out.push_back({FindingTone::Warning, "Reloaded-II does not see this folder (" + check.mod_folder +
                                             "): move the whole folder into Reloaded-II's Mods folder " +
                                             check.mods_folder + ", then start Vantrell from there."});
}

// Shared ending of the two "not enabled" warnings below; what is inserted as it stands, so it
// should be the name the player looks for in the list.
std::string tick_in_mod_list(std::string_view what) {
    return "In Reloaded-II, select Granblue Fantasy: Relink and tick " + std::string(what) + " in its mod list.";
}

// Can add up to three findings: where the application points, then whether Vantrell and the loader
// are enabled in it. Only NotRegistered leaves early; the other states go on to the enabled checks
// after the switch.
void add_registration_findings(const RequirementStatus& status, std::vector<Finding>& out) {
    const RegistrationCheck& check = status.registration;
    // Without a completed check the state and the enabled flags say nothing about the game, so
    // they must not be turned into advice.
    if (!check.checked) return;
    switch (check.state) {
    case RegistrationState::NotRegistered:
        out.push_back({FindingTone::Warning, "Reloaded-II does not know the game yet: in Reloaded-II, add " +
                                                 std::string(GAME_EXE_NAME) +
                                                 " as an application, then tick Vantrell in its mod list."});
        // Returns instead of breaking: with no application there is no mod list to judge, and the
        // text above already asks for Vantrell to be ticked.
        return;
    case RegistrationState::ElsewhereMissing:
        out.push_back({FindingTone::Warning, "Reloaded-II's application for the game names " + check.location +
                                                 ", which does not exist: in Reloaded-II, add the game's " +
                                                 std::string(GAME_EXE_NAME) +
                                                 " again and tick Vantrell in its mod list."});
        break;
    // Both paths are printed because the program cannot tell which copy the player means; the
    // advice therefore offers a way for either one.
    case RegistrationState::Elsewhere:
        out.push_back({FindingTone::Warning, "Reloaded-II knows the game at " + check.location + ", not at " +
                                                 status.game.path + ": set the game's .exe under " +
                                                 std::string(PATHS_SECTION) +
                                                 " to that path, or add this copy of the game in Reloaded-II."});
        break;
    case RegistrationState::Registered: break;
    }
    if (!check.vantrell_enabled) {
        out.push_back({FindingTone::Warning, "Vantrell is not enabled for the game. " + tick_in_mod_list("Vantrell")});
    }
    // A loader that is not installed is left to requirements_summary; asking the player to tick it
    // here would send them looking for an entry that is not there.
    const bool loader_installed = !status.required_mods.empty() && status.required_mods.front().installed;
    if (loader_installed && !check.loader_enabled) {
        // Prefers the loader's display name for the instruction and falls back to the id when no
        // name is known.
        const std::string loader = status.loader_name.empty() ? std::string(LOADER_MOD_ID) : status.loader_name;
        out.push_back({FindingTone::Warning, "The loader " + std::string(LOADER_MOD_ID) +
                                                 " is installed but not enabled for the game. " +
                                                 tick_in_mod_list(loader)});
    }
}

}  // namespace

std::string check_stopped_status(std::string_view what) {
    return "The requirements check stopped (" + std::string(what) +
           "). Press \"Re-check\" under \"Requirement details\" to try again.";
}

// The order of the tests matters: without the Mods folder the installed flags prove nothing, so
// that case is answered before all_installed is looked at.
RequirementSummary requirements_summary(const RequirementStatus& status) {
    if (!status.mods_folder_found) {
        return {RequirementTone::Warning,
                "Reloaded-II's Mods folder was not found, so the loader mod cannot be checked: start Reloaded-II once "
                "(or set Reloaded-II.exe under " +
                    std::string(PATHS_SECTION) + "), then press \"Re-check\" under \"Requirement details\"."};
    }
    if (status.all_installed) {
        return {RequirementTone::Ready,
                "Loader ready - " + std::string(LOADER_MOD_ID) + " and its dependencies are installed."};
    }
    // Lists the ids of the entries not installed: of a, b and c with only b installed, the text
    // reads "Missing: a, c". Relies on all_installed being false only when at least one entry is
    // not installed, or the list would be empty.
    std::string names;
    for (const auto& mod : status.required_mods) {
        if (mod.installed) continue;
        if (!names.empty()) names += ", ";
        names += mod.mod_id;
    }
    return {RequirementTone::Missing, "Missing: " + names + "  -  install it or the mod won't load."};
}

// The words are lower-case clauses without a full stop, because game_finding puts them in
// parentheses inside a sentence. The views point to string literals, so they stay valid for the
// whole run.
std::string_view version_problem_words(GameVersionProblem problem) {
    switch (problem) {
    case GameVersionProblem::None: return "";
    case GameVersionProblem::CannotOpen: return "the file cannot be opened";
    case GameVersionProblem::NotWindowsProgram: return "it is not a Windows program";
    case GameVersionProblem::HeadersCut: return "the file ends inside its headers";
    case GameVersionProblem::HeadersDamaged: return "its headers are damaged";
    case GameVersionProblem::NoResources: return "it holds no resources";
    case GameVersionProblem::SectionsCut: return "the file is cut short: it ends before its sections do";
    case GameVersionProblem::ResourcesOutside: return "its resource table points outside the file";
    case GameVersionProblem::ResourcesDamaged: return "its resource table is damaged";
    case GameVersionProblem::NoVersionResource: return "it has no version resource";
    case GameVersionProblem::VersionResourceShort: return "its version resource is too short";
    }
    // The switch has no default, which lets the compiler warn when a new enumerator is not
    // handled; this line answers for a value outside the enumeration.
    return "it cannot be read";
}

// Every line carries the prefix, so a warning after a re-check starts "Re-check: warning: ". Only
// findings get the "warning: " mark; the summary goes in without one even when its own tone is
// Warning.
std::vector<std::string> requirements_log_lines(const RequirementStatus& status, bool recheck) {
    const std::string prefix = recheck ? "Re-check: " : "Requirements: ";
    std::vector<std::string> lines{prefix + requirements_summary(status).text};
    if (status.folders) lines.push_back(prefix + reloaded_folders_text(*status.folders));
    for (const Finding& finding : requirement_findings(status)) {
        lines.push_back(prefix + (finding.tone == FindingTone::Warning ? "warning: " : "") + finding.text);
    }
    return lines;
}

// The list is never empty, as game_finding always returns an entry; the other four calls may each
// add none. Moving a call changes the order both on the card and in the log.
std::vector<Finding> requirement_findings(const RequirementStatus& status) {
    std::vector<Finding> out;
    out.push_back(game_finding(status.game));
    add_mod_folder_finding(status.mod_folder, out);
    add_registration_findings(status, out);
    add_loader_finding(status, out);
    add_conflict_findings(status.conflicts, out);
    return out;
}

// Good and Note do not count, and an empty list gives false.
bool has_warning(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.tone == FindingTone::Warning; });
}

}  // namespace vantrell
