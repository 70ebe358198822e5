/*
 * Turns results, checks and states of the other parts into the English the player reads: status
 * line, requirement details, questions, run log and headless output. The functions keep no state
 * and change nothing outside what they are handed; most switch over the kind of a result and end
 * with a fallback for a value no case names. Longer sentences are put together from clauses that
 * helpers here supply, so one fault is worded alike in the window, the log and the headless run.
 * Whether a helper's text brings its own capital, leading blank or full stop is part of its
 * contract, as callers join the pieces unchanged. An empty string means there is nothing to say.
 */
#include "app/words.h"

#include "app/player_files.h"
#include "catalogue/sigil_catalogue.h"
#include "loader/game_version.h"
#include "loader/mod_ids.h"
#include "loader/reloaded_files.h"
#include "patch/table_layout.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrell {

//-----------------------------------------------------------------------------------------------
// What the game gets, and removing the tables

std::string refusal_text(const ApplyRefusal& refusal) {
    // The switch has no default, so a compiler can warn when a new kind of refusal lacks its
    // sentence; the empty text after it serves a value outside the enumeration.
    switch (refusal.kind) {
    case ApplyRefusal::Kind::NoPicks: return "Nothing to apply: there is no pick. Add at least one sigil.";
    case ApplyRefusal::Kind::EmptyPool:
        return "Nothing to apply: gacha mode is on and no sigil of the pool is checked. Check at least one sigil.";
    case ApplyRefusal::Kind::PoolsWithoutTrait: return blocked_pools_sentence(refusal.blocked_roll_types);
    case ApplyRefusal::Kind::TablesUnreadable:
        // Unreadable tables without an error are tables no read has been taken in for yet, so
        // there is no fault to describe. The test also guards the dereference in the next return.
        if (!refusal.tables_error) return "The game's tables have not been read yet.";
        return "Could not read the game's tables: " + game_data_sentence(*refusal.tables_error);
    }
    return {};
}

// Differs from refusal_text in one case, unreadable tables with a known error, whose usual advice
// may point at a section of the window. Every other refusal, and tables not read yet, gets the
// shared sentence. `search` explains why no game path is set.
std::string headless_refusal_text(const ApplyRefusal& refusal, const SteamProblem& search) {
    if (refusal.kind != ApplyRefusal::Kind::TablesUnreadable || !refusal.tables_error) return refusal_text(refusal);
    return "Could not read the game's tables: " + headless_game_data_sentence(*refusal.tables_error, search);
}

namespace {

// The one setting that reaches beyond the Transmarvel, while the game gets it.
std::string trait_filter_clause(const AppliedRecord* record) {
    // The mask comes from the record and not from the selection on screen, because the clause
    // tells what the game gets now, even while newer changes wait to be applied. No record, or a
    // mask that allows none or all of the traits, gives an empty clause. The leading blank lets
    // callers append it straight behind a sentence.
    if (!record || leaves_rolls_alone(patch_trait_mask(record->selection))) return {};
    return " " + std::string(TRAIT_FILTER_REACH_LINE);
}

// Cuts the time stamp by position, so it relies on the stamp's fixed form: characters 0 to 9 are
// the day and 11 to 15 the hours and minutes. A stamp of "2026-12-16 14:03:09" read on the same
// day gives "Applied at 14:03", and on any other day "Applied on 2026-12-16 at 14:03".
std::string applied_at_text(const AppliedRecord* record, std::string_view now) {
    // "2026-12-16 14:03:09": the time of day, and the day when it was not today.
    const std::string_view at = record ? std::string_view(record->applied_at) : std::string_view();
    // Sixteen characters reach to the end of the minutes. A missing record or a shorter stamp gets
    // the line without a time; without this test substr(11, 5) could start past the end of the
    // text, which throws.
    if (at.size() < 16) return "Applied: the game gets these picks.";
    const std::string time(at.substr(11, 5));
    // A `now` of fewer than ten characters does not throw here, as substr from 0 is valid for any
    // length. It simply does not match, and the day is then named.
    if (now.substr(0, 10) == at.substr(0, 10)) return "Applied at " + time + ": the game gets these picks.";
    return "Applied on " + std::string(at.substr(0, 10)) + " at " + time + ": the game gets these picks.";
}

}  // namespace

// Applied and ChangesNotApplied alone mention the trait filter: in both, the tables the record
// describes are still in use. In the other states they are gone, replaced or no longer known to
// fit the game, and the clause could be untrue.
std::string applied_line(AppliedState state, const AppliedRecord* record, std::string_view now) {
    switch (state) {
    case AppliedState::NotApplied: return "Not applied yet.";
    case AppliedState::Removed:
        // Removed covers two cases. Tables set aside at a game start carry their reason in the
        // record and get a sentence with it; a plain removal leaves that text empty and gets the
        // fixed line.
        if (record && !record->set_aside.empty()) return set_aside_status(*record);
        return std::string(TABLES_REMOVED_LINE);
    case AppliedState::TablesMissing: return std::string(TABLES_MISSING_LINE);
    case AppliedState::ChangedOutside: return std::string(CHANGED_OUTSIDE_LINE);
    case AppliedState::GameChanged: return "The game changed since the last apply.";
    case AppliedState::ChangesNotApplied: return "Changes not applied yet." + trait_filter_clause(record);
    case AppliedState::Applied: break;
    }
    return applied_at_text(record, now) + trait_filter_clause(record);
}

std::string reapplied_status(std::string_view old_version, std::string_view new_version) {
    std::string versions;
    // Both versions must be known and differ, or the bracket would say nothing. "1" and "2" give "
    // (1 to 2)"; with one of them empty, or both equal, the sentence reads on without brackets.
    if (!old_version.empty() && !new_version.empty() && old_version != new_version) {
        versions = " (" + std::string(old_version) + " to " + std::string(new_version) + ")";
    }
    return "The game was updated" + versions +
           " since the last apply: your picks were applied again to its new tables.";
}

// `default_pick` changes just the opening, which tells whose picks were written. The rest is the
// same for both: what is in the tables, and the two ways out of it. The button is named through
// its label constant, so the advice follows a renamed button.
std::string first_start_status(const Selection& selection, bool default_pick) {
    return std::string(default_pick ? "Vantrell wrote its default pick" : "Vantrell wrote your saved picks") +
           " into the mod's tables (" + selection_summary(selection) +
           "), and the game uses them from now on. To change that, choose your picks and press Apply; to give the "
           "game its own tables back, press \"" +
           std::string(REMOVE_TABLES_LABEL) + "\".";
}

namespace {

// Who a swap that was cut off had been, by what its journal says it was for.
std::string who_was_cut(platform::SwapIntent intent) {
    // The texts begin with a capital and carry no verb, so they can open a sentence as they are or
    // stand inside one after lower_first. A journal that does not tell its purpose gets the
    // wording that covers both.
    switch (intent) {
    case platform::SwapIntent::NewSet: return "An earlier apply";
    case platform::SwapIntent::EmptySet: return "An earlier removal of Vantrell's tables";
    case platform::SwapIntent::Unknown: break;
    }
    return "An earlier apply or removal";
}

// "An earlier apply" inside a sentence.
std::string lower_first(std::string text) {
    // Checks for A to Z directly, so the result does not depend on the locale, and tests for an
    // empty text first, because front() of one is undefined. A text that starts with anything else
    // comes back unchanged.
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z')
        text.front() = static_cast<char>(text.front() - 'A' + 'a');
    return text;
}

// An earlier swap that left no tables in place, whose tables from before could not be put back.
std::string tables_waiting_sentence(const platform::SwapRecovery& recovery) {
    // Meant for a recovery whose set is AwaitingRecovery, which its callers test first:
    // `unrestored` is where the tables belong and `waiting_in` where they lie now. The result is a
    // whole sentence with its full stop, so callers can add more behind it, or lower its first
    // letter and put it after a colon.
    return who_was_cut(recovery.intent) +
           " was cut off while it swapped the tables, and the tables from before it could not be put back into \"" +
           platform::path_to_utf8(recovery.unrestored) + "\" (" + platform::error_text(recovery.error) +
           "): they wait in \"" + platform::path_to_utf8(recovery.waiting_in) + "\".";
}

// Both conditions are needed. Unrecovered alone says that leftovers of an earlier swap could not
// be dealt with, which can happen beside a complete set; the state of `earlier` adds that no
// tables are in place because of it. The first case without the second is worded by
// old_set_failure.
bool earlier_left_tables_waiting(const platform::SwapResult& swap) {
    return swap.problem == platform::SwapProblem::Unrecovered &&
           swap.earlier.set == platform::SetInPlace::AwaitingRecovery;
}

}  // namespace

// For a removal that did work: the tables are gone and just the note about it is missing on disk.
// So the sentence opens with the success and does not ask for the removal to be repeated.
std::string removal_unrecorded_status(std::string_view error) {
    return "The game now uses its own tables, but the note that you removed them could not be saved yet (" +
           std::string(error) +
           "). Vantrell saves it when it next starts and does not put the tables back; make sure the mod folder can "
           "be written to.";
}

// The order of the tests matters. Tables an earlier swap left waiting come first, then tables that
// this removal left waiting, and after these the single causes, whose sentences end by saying that
// all eight tables are in place. Tested later, either waiting case would be given that untrue
// ending.
std::string removal_failure_status(const platform::SwapResult& swap, std::string_view error_text) {
    using platform::SwapProblem;
    const std::string error(error_text);
    if (earlier_left_tables_waiting(swap)) {
        return "Could not remove the tables: " + lower_first(tables_waiting_sentence(swap.earlier)) +
               " For now the game uses its own, but Vantrell puts them back when it next starts: make sure the mod "
               "folder can be written to, then remove them again.";
    }
    // Here this removal's own swap left the set waiting. The game runs without the tables for now,
    // but the next start puts them back, so the removal does not count as done and has to be
    // repeated after that start.
    if (swap.set == platform::SetInPlace::AwaitingRecovery) {
        return "Could not remove the tables: " + error +
               ". For now the game uses its own, but Vantrell puts its tables back when it next starts: remove them "
               "again then.";
    }
    // Begins with a semicolon and closes the sentence, so the text in front of it must come
    // without a full stop, as the three returns that use it do.
    constexpr std::string_view UNCHANGED = "; Vantrell's tables are still in place, all eight unchanged.";
    switch (swap.problem) {
    case SwapProblem::InUse:
        return "Could not remove the tables: the game (or another program) has them open. Close the game, then "
               "remove them again" +
               std::string(UNCHANGED);
    case SwapProblem::ForeignEntry:
        return "Could not remove the tables: GBFR/data/system/table holds \"" + swap.entry +
               "\", which Vantrell did not write. Move it out of that folder, then remove them again" +
               std::string(UNCHANGED);
    // Problems without a remedy of their own leave the switch for the general sentence below,
    // which quotes the system's error and advises on write access.
    default: break;
    }
    return "Could not remove the tables: " + error + ". Make sure the mod folder can be written to, then try again" +
           std::string(UNCHANGED);
}

// Puts the button's label in front, so that a reader of the log sees which action the status
// belongs to; apply_log_line does the same with its caller.
std::string removal_log_line(std::string_view status) {
    return std::string(REMOVE_TABLES_LABEL) + ": " + std::string(status);
}

//-----------------------------------------------------------------------------------------------
// Applying

namespace {

// A required mod whose ModConfig.json Reloaded-II cannot read, so it does not load the mod; ends
// with what to do.
std::string broken_manifest_clause(const RequiredMod& mod) {
    // Needs `mod.broken` to hold a value, as it is dereferenced without a test; missing_link and
    // requirements_summary look at it first. The clause brings its own full stop, so it can close
    // a sentence but not stand in the middle of one.
    return mod.mod_id + "'s " + std::string(MOD_CONFIG_FILE) + " could not be read (" +
           json_problem_clause(*mod.broken) + "), so Reloaded-II does not load it: reinstall " + mod.mod_id +
           " in Reloaded-II, which writes the file again (" + mod.broken->file + ").";
}

// The game's AppConfig.json that Reloaded-II cannot read, so it does not list the game; ends with
// what to do.
std::string unreadable_registration_clause(const JsonFileProblem& problem) {
    // Begins with a proper name and ends with a full stop, so that it fits both places that use
    // it: behind "but " in missing_link, and as a whole finding in add_registration_findings.
    return "Reloaded-II cannot read the game's " + std::string(APP_CONFIG_FILE) + ", " + problem.file + " (" +
           json_problem_clause(problem) + "), so it does not list the game: fix that file, or delete it and add " +
           std::string(GAME_EXE_NAME) +
           " in Reloaded-II again, which writes it anew; then tick Vantrell in its mod list.";
}

// The first missing link the check found, as a clause; empty when none or nothing was checked.
std::string missing_link(const RequirementStatus& requirements) {
    // The links are tested in the order in which they have to be mended: loader installed, game
    // known to Reloaded-II, loader enabled, Vantrell enabled. The first gap ends the search,
    // because a mod cannot be ticked before it is installed and the game is listed.
    constexpr std::string_view TICK = ": tick it in the game's mod list there.";
    const RegistrationCheck& registration = requirements.registration;
    // The loader is the first entry of required_mods. An empty list means that no mods were looked
    // up, which is not the same as a missing loader, and front() of an empty vector is undefined;
    // so what follows about the loader depends on this flag.
    const bool loader_known = !requirements.required_mods.empty();
    if (loader_known && !requirements.required_mods.front().installed) {
        const RequiredMod& loader = requirements.required_mods.front();
        if (loader.broken) return "but " + broken_manifest_clause(loader);
        return "but the loader mod " + loader.mod_id + " is not installed in Reloaded-II: install it there.";
    }
    // When the registration was not looked at, its enabled flags tell nothing. Going on would
    // report both mods as not enabled without knowing it.
    if (!registration.checked) return {};
    if (registration.state == RegistrationState::NotRegistered && registration.unreadable) {
        return "but " + unreadable_registration_clause(*registration.unreadable);
    }
    if (registration.state == RegistrationState::NotRegistered) {
        return "but Reloaded-II does not know the game yet: add the game's .exe there, then tick Vantrell and the "
               "loader mod in its mod list.";
    }
    // The loader's tick is judged only when the loader is known, and by this point it is known to
    // be installed. Vantrell's own tick, tested next, needs no such condition.
    if (loader_known && !registration.loader_enabled) {
        return "but the loader mod is not enabled for the game in Reloaded-II" + std::string(TICK);
    }
    if (!registration.vantrell_enabled)
        return "but Vantrell is not enabled for the game in Reloaded-II" + std::string(TICK);
    return {};
}

}  // namespace

std::string applied_status(const RequirementStatus& requirements) {
    // What follows relies on APPLIED_STATUS ending in exactly one full stop, which is cut off, and
    // on each clause of missing_link bringing its own. A status with another ending would lose its
    // last letter.
    const std::string link = missing_link(requirements);
    if (link.empty()) return std::string(APPLIED_STATUS);
    // "... the new picks, but ...": the full stop gives way to the clause.
    return std::string(APPLIED_STATUS.substr(0, APPLIED_STATUS.size() - 1)) + ", " + link;
}

// The kind tells how far the apply came. ReadTables and Refused ended before any write and share
// the refusal's text. WriteTables leaves the switch for table_swap_failure_status, which looks at
// what is in the folder now. SaveSettings came after the tables were written, so its sentence
// opens with "Applied".
std::string apply_failure_status(const ApplyError& error, bool and_run) {
    const std::string& os_text = error.text;
    switch (error.kind) {
    case ApplyError::Kind::ReadTables:
    case ApplyError::Kind::Refused:
        if (error.refusal) return refusal_text(*error.refusal);
        return "Nothing was applied.";
    case ApplyError::Kind::SaveSettings:
        return "Applied, but the selection could not be saved: " + os_text +
               ". The game gets these picks, but Vantrell will start without them: make sure the mod folder can "
               "be written to, then apply again.";
    case ApplyError::Kind::WriteTables: break;
    }
    return table_swap_failure_status(error.swap, os_text, and_run);
}

// A launch follows an apply that worked, so every branch, the fallback too, first says that the
// picks were applied. A failed start of Reloaded-II must not read as if the picks were lost, and
// each failure names a way to start the game by hand.
std::string launch_status(const LaunchResult& result) {
    switch (result.outcome) {
    case LaunchOutcome::NoReloadedPath:
        return "Picks applied & saved. Reloaded-II.exe not found - set its path below (Browse), or launch the game "
               "through Reloaded-II yourself.";
    case LaunchOutcome::StartFailed:
        return "Applied, but couldn't start Reloaded-II: " + platform::error_text(result.error) +
               ". Launch it yourself.";
    case LaunchOutcome::StartedWithGame: return "Applied & launching the game through Reloaded-II...";
    case LaunchOutcome::StartedAlone: return "Applied. Opened Reloaded-II - press Launch there.";
    case LaunchOutcome::StartedUnregistered:
        return "Applied. Opened Reloaded-II without starting the game, as Reloaded-II does not know it yet: add the "
               "game there first, then press Launch.";
    case LaunchOutcome::NoProtontricks:
        return "Picks applied & saved. Protontricks is not installed, so start the game from Reloaded-II's desktop "
               "entry (on the Desktop or in the applications menu) and press Launch there.";
    }
    return "Applied.";
}

// A clause without a capital and a full stop, to be set into a longer text. lock_failed_status
// below is the complete sentence, with advice.
std::string lock_failed_clause(std::string_view error) {
    return "the lock on Vantrell's folder failed: " + std::string(error);
}

// Writes into the mod folder are made under this lock, so a lock that failed means that nothing
// was written, and the sentence can say so outright.
std::string lock_failed_status(std::string_view error) {
    return "Vantrell could not lock its folder (" + std::string(error) +
           "), so it wrote nothing. Check that vantrell.lock in Vantrell's folder is a file you may change, then try "
           "again.";
}

// The picks still live in memory, so the warning is about closing the program and not about the
// current session. `error` is followed by a full stop here and should come without one.
std::string unsaved_selection_status(std::string_view error) {
    return "The selection could not be saved: " + std::string(error) +
           ". Make sure the mod folder can be written to; until then Vantrell forgets these picks when it closes.";
}

// Makes no claim about the tables: an apply that broke off does not tell how far it came. Applying
// again is the advice for any such case, with the run log as the place to look when it happens
// repeatedly.
std::string apply_stopped_status(std::string_view what) {
    return "The apply stopped unexpectedly (" + std::string(what) + "). Apply again; if this keeps happening, show " +
           std::string(RUN_LOG_FILE_NAME) + " from the mod folder to whoever helps you.";
}

namespace {

// Buttons go by their labels and command-line runs by their options, so a line of the log can be
// matched to what was pressed or typed. The views point at literals and stay valid for the whole
// run.
std::string_view caller_name(ApplyCaller caller) {
    switch (caller) {
    case ApplyCaller::ApplyButton: return "Apply Picks";
    case ApplyCaller::ApplyAndRunButton: return "Apply & Run Game";
    case ApplyCaller::Headless: return "--apply";
    case ApplyCaller::Reapply: return "Apply after a game update";
    case ApplyCaller::GameStart: return "--run";
    }
    return "Apply";
}

}  // namespace

std::string apply_log_line(ApplyCaller caller, std::string_view status) {
    return std::string(caller_name(caller)) + ": " + std::string(status);
}

std::string exit_status_line(int status) { return "Exit status " + std::to_string(status); }

// The tables themselves were written; what is pending is the record that says which picks they
// hold. The line therefore names when it will be saved and asks nothing of the reader.
std::string record_unsaved_line(std::string_view error) {
    return "The record of the tables written could not be saved yet (" + std::string(error) +
           "): Vantrell saves it at its next start or apply.";
}

//-----------------------------------------------------------------------------------------------
// The game's own tables

namespace {

// Begins with a blank so that it can follow a full stop. As a plain char pointer it can be added
// to a std::string but not to a string literal, which is why the sentences without a subject wrap
// it in std::string.
constexpr const char* VERIFY = " Verify the game files in Steam.";

// Table keys as the game's tools print them: eight upper-case hex digits.
std::string hex(std::uint32_t value) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out(8, '0');
    // Digit i counts from the low end, so it goes to place 7 - i. For 0x1A2B the loop puts B at
    // place 7, 2 at 6, A at 5 and 1 at 4, and zeros before them: "00001A2B".
    for (std::size_t i = 0; i < 8; ++i) out[7 - i] = DIGITS[(value >> (4 * i)) & 0xF];
    return out;
}

// Takes the widest unsigned type, so that sizes, offsets, row numbers and counts can all be passed
// without a cast at the call.
std::string number(std::uint64_t value) { return std::to_string(value); }

}  // namespace

// What `found` and `expected` measure changes with the fault: bytes for the size faults, rows for
// a count, a class number for a gem row. The clause has no capital and no full stop, because
// game_data_sentence sets it behind a colon and goes on after it.
std::string layout_clause(const LayoutProblem& p) {
    switch (p.fault) {
    case LayoutFault::ShorterThanHeader:
        return "it is " + number(p.found) + " bytes, shorter than its " + number(TABLE_HEADER_SIZE) + "-byte header";
    case LayoutFault::OtherRowSize: return "its rows are " + number(p.found) + " bytes, expected " + number(p.expected);
    case LayoutFault::NotWholeRows:
        return "its " + number(p.found) + " bytes after the header are not a whole number of " + number(p.expected) +
               "-byte rows";
    // Here `found` is the figure in the header and `expected` the rows the table really holds: 10
    // and 12 read as "its header counts 10 rows but it holds 12".
    case LayoutFault::CountMismatch:
        return "its header counts " + number(p.found) + " rows but it holds " + number(p.expected);
    case LayoutFault::ReservedNotZero: return "the four bytes after its row count are not zero";
    case LayoutFault::GemClassOutOfRange:
        return "row " + number(p.row) + " has the class number " + number(p.found) + " at offset " +
               number(layout::gem::CLASS.offset) + ", expected " + number(GEM_LOWEST_CLASS) + " to " +
               number(GEM_HIGHEST_CLASS);
    case LayoutFault::GemSigilMissing: return "it has no row for the sigil " + p.name + " (" + hex(p.key) + ")";
    case LayoutFault::LotGroupMissing: return "it has no row of the Transmarvel's lot group " + hex(p.key);
    // `expected` is the number of traits in the list, and "exactly" covers both directions: a
    // trait missing from the group and one too many give the same fault.
    case LayoutFault::RollGroupMismatch:
        return "the rows of its roll group " + hex(p.key) + " do not hold exactly the " + number(p.expected) +
               " traits of list " + number(p.list);
    }
    return "it is not laid out as expected";
}

// The subject `s` is a path for the failures about the game path and a table or archive name for
// the later ones; it is empty of meaning where a sentence does not use it. Each sentence names the
// fault first and then what the player can do about it.
std::string game_data_sentence(const GameDataError& error) {
    const std::string& s = error.subject;
    // Shared ending of two sentences, for a path that is not set and for one that is not full. It
    // starts in lower case because a colon stands before it in both.
    const std::string set_full_path =
        "open \"Reloaded-II / game paths\" and set Game .exe to the full path of " + std::string(GAME_EXE_NAME) + ".";
    switch (error.failure) {
    case GameDataFailure::GamePathNotSet: return "The game path is not set: " + set_full_path;
    case GameDataFailure::GamePathRelative: return "The game path \"" + s + "\" is not a full path: " + set_full_path;
    case GameDataFailure::GamePathIsFolder:
        return "The game path \"" + s + "\" is a folder: choose the game's .exe inside the folder (" +
               std::string(GAME_EXE_NAME) + ") under \"Reloaded-II / game paths\".";
    case GameDataFailure::IndexMissing:
        // A wrapped line may break right after a closing quote: a blank follows it, so that no
        // line starts with the full stop.
        return "There is no data.i beside the game's executable in \"" + s +
               "\" as set in the paths section: check the game path there.";
    // From here to the corrupt archive the game's files are at fault and not the path to them, so
    // each of these sentences ends with the advice to verify the files, which makes Steam fetch
    // damaged or replaced ones again.
    case GameDataFailure::IndexUnreadable:
        return "The game's archive index data.i could not be read." + std::string(VERIFY);
    case GameDataFailure::IndexInvalid: return "The game's archive index data.i is damaged." + std::string(VERIFY);
    case GameDataFailure::TableMissing:
        return "The game's archive index has no entry for " + s + "; a modding tool has probably rewritten it." +
               VERIFY;
    case GameDataFailure::TableExternal:
        return "A modding tool has replaced " + s + " in the game's archive index." + VERIFY;
    case GameDataFailure::ArchiveMissing: return "The game's archive file " + s + " is missing." + VERIFY;
    case GameDataFailure::ArchiveUnreadable: return "The game's archive file " + s + " could not be read." + VERIFY;
    case GameDataFailure::ArchiveTruncated: return "The game's archive file " + s + " is truncated." + VERIFY;
    case GameDataFailure::ArchiveCorrupt: return "The game's archive file " + s + " is corrupt." + VERIFY;
    // Verifying files would not help with tables made for another game version, so the advice is
    // to bring the game and Vantrell together. The layout clause is set in when the check left
    // one; otherwise the sentence closes without it. The row size is read from the layout
    // constants and so follows the code.
    case GameDataFailure::TableLayout:
        return "The game's " + s + " does not have the layout this version of Vantrell expects" +
               (error.layout ? ": " + layout_clause(*error.layout) : "") + ". It supports Granblue Fantasy: Relink " +
               std::string(SUPPORTED_GAME_TEXT) + " \"Endless Ragnarok\" (the layout with " +
               number(layout::gacha_lot::ROW_SIZE) +
               "-byte gacha_lot rows); update the game in Steam, or use a Vantrell release made for your game "
               "version.";
    }
    return "The game's tables could not be read." + std::string(VERIFY);
}

// Replaces the four sentences whose advice sends the player to the paths section of the window.
// Without a window the path is set in the settings file, so these name the key and the file
// instead. All other failures pass through to the shared sentence.
std::string headless_game_data_sentence(const GameDataError& error, const SteamProblem& search) {
    const std::string& s = error.subject;
    // Starts with the key and not with the verb, so that "set " can be put before it inside a
    // sentence and "Set " at the start of one.
    const std::string in_settings = "\"game_path\" in " + std::string(SETTINGS_FILE_NAME) +
                                    " in Vantrell's folder to the full path of " + std::string(GAME_EXE_NAME) +
                                    ", then run Vantrell again.";
    const std::string set_game_path = "set " + in_settings;
    switch (error.failure) {
    case GameDataFailure::GamePathNotSet: {
        // The reason is a whole sentence or empty. The blank before it is added together with it,
        // and one blank always follows, so the parts stay one blank apart whether or not there is
        // a reason.
        const std::string why = steam_problem_sentence(search);
        const std::string text = "The game was not found." + (why.empty() ? "" : " " + why) + " ";
        // Steam writes its library list again when it starts.
        if (search.kind == SteamProblemKind::LibraryListUnreadable) {
            return text + "Start Steam once so that it writes that file again, or " + set_game_path;
        }
        return text + "Set " + in_settings;
    }
    case GameDataFailure::GamePathRelative: return "The game path \"" + s + "\" is not a full path: " + set_game_path;
    case GameDataFailure::GamePathIsFolder:
        return "The game path \"" + s + "\" is a folder, not the game's program: " + set_game_path;
    case GameDataFailure::IndexMissing:
        return "There is no data.i beside the game's executable in \"" + s +
               "\", so it is not the game's folder: " + set_game_path;
    default: break;
    }
    // The rest name the game's own files, and what to do needs no window.
    return game_data_sentence(error);
}

//-----------------------------------------------------------------------------------------------
// The exact picks

namespace {

// How many names are given when the list is cut. A list that is longer by just one is still named
// in full.
constexpr std::size_t ALREADY_PICKED_NAMED = 3;

}  // namespace

std::string removed_pick_status(std::string_view sigil_name) { return "Removed " + std::string(sigil_name); }

std::string restored_pick_status(std::string_view sigil_name) {
    return std::string(sigil_name) + " is back in its place.";
}

std::string already_picked_note(std::span<const std::string_view> sigil_names) {
    std::string note = "already picked: ";
    // Cutting starts at five names: four are listed whole, while five give three names "and 2
    // more". The note can therefore not end in "and 1 more", which would take the room of the name
    // it hides.
    const std::size_t named = sigil_names.size() > ALREADY_PICKED_NAMED + 1 ? ALREADY_PICKED_NAMED : sigil_names.size();
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) note += ", ";
        note += sigil_names[i];
    }
    if (named < sigil_names.size()) note += " and " + std::to_string(sigil_names.size() - named) + " more";
    return note;
}

//-----------------------------------------------------------------------------------------------
// Presets and share codes

namespace {

constexpr std::size_t SUMMARY_PICKS_NAMED = 12;
constexpr std::size_t SUMMARY_POOL_NAMED = 8;
constexpr std::size_t SUMMARY_TRAITS_NAMED = 8;
constexpr std::size_t STATUS_NOTES_NAMED = 3;
constexpr std::size_t UNKNOWN_PRESET_NAMES_NAMED = 20;

std::string hex_id(std::uint32_t id) {
    char text[9];
    // Eight digits and the closing zero fill the nine bytes exactly, as a 32-bit value has at most
    // eight hex digits; %08X pads shorter ones with zeros. The cast gives %X the unsigned int it
    // expects.
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(id));
    return text;
}

std::string in_quotes(std::string_view text) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "..." + std::string at -O3.
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// Walks the catalogue until the id matches. An id it does not hold gives "sigil " and its hex
// digits, so a message about a code from another release still names something the player can
// quote.
std::string sigil_name_of_id(std::uint32_t id) {
    for (const SigilDef& entry : SIGIL_CATALOGUE)
        if (entry.sigil_id == id) return std::string(entry.name);
    return "sigil " + hex_id(id);
}

// The same lookup for second traits, with the same fallback to the hex digits for an id that
// ALL_TRAITS does not hold.
std::string trait_name_of_id(std::uint32_t id) {
    for (const TraitDef& trait : ALL_TRAITS)
        if (trait.trait_id == id) return std::string(trait.name);
    return "trait " + hex_id(id);
}

// "1 sigil", "3 sigils".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
    // The singular is for exactly 1; 0 takes the plural, as in "0 sigils". Callers may put a verb
    // into both forms to make it agree as well.
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "a, b, c" naming at most `named` items, then "and 4 more".
std::string listed(const std::vector<std::string>& items, std::size_t named) {
    std::string out;
    // Unlike already_picked_note, this cuts as soon as the limit is passed: four items with
    // `named` at 3 give "a, b, c and 1 more". An empty list gives an empty text, so a caller that
    // sets brackets around the result has to test for that.
    for (std::size_t i = 0; i < items.size() && i < named; ++i) out += (i == 0 ? "" : ", ") + items[i];
    if (items.size() > named) out += " and " + std::to_string(items.size() - named) + " more";
    return out;
}

std::string pick_label(const Pick& pick) {
    // The index is used without a range test, so a pick must come from the catalogue. The bracket
    // appears for sigils whose second trait is rolled: it holds the pinned trait, or "Random" when
    // the pick pins none. Other sigils are told by their name alone.
    const SigilDef& entry = SIGIL_CATALOGUE[pick.index];
    std::string label(entry.name);
    if (entry.second_trait == SecondTraitKind::Random) {
        const std::optional<std::string_view> trait = pinned_trait_name(pick);
        label += " (" + std::string(trait ? *trait : "Random") + ")";
    }
    return label;
}

// Phrases that follow a quoted name, as in "the preset name "..." is empty"; preset_note_phrase
// puts the name in front. For a name the player wants to save under, preset_name_problem_sentence
// has whole sentences.
std::string name_problem_phrase(PresetNameProblem problem) {
    switch (problem) {
    case PresetNameProblem::None: return "is fine";
    case PresetNameProblem::Empty: return "is empty";
    case PresetNameProblem::TooLong:
        return "is longer than " + std::to_string(PRESET_NAME_MAX_CHARACTERS) + " characters";
    case PresetNameProblem::NotText: return "holds control characters or bytes that are not text";
    }
    return {};
}

std::string damage_phrase(const PresetsLoad& load) {
    // Too large is an outcome of the load and not a kind of damage, so it is tested ahead of the
    // switch. The function is for loads that failed: with no damage set it answers that the file
    // could not be read.
    if (load.outcome == PresetsLoad::Outcome::TooLarge) return "it is larger than 1 MB, far more than 200 presets need";
    switch (load.damage) {
    case PresetsDamage::NotJson: return load.problem;
    case PresetsDamage::NoPresetList: return "it does not hold a \"presets\" list";
    case PresetsDamage::ReadFailed:
    case PresetsDamage::None: break;
    }
    return "the system refused to read the file, or reading it failed";
}

}  // namespace

std::string share_code_problem_sentence(const ShareCodeFailure& failure) {
    // Shared by the three faults a newer release would explain: an unknown sigil, an unknown
    // trait, and a trait the sigil cannot roll here. It begins with a semicolon, so the text
    // before it has no full stop. A damaged code gets other advice, since an update would not mend
    // it.
    const std::string newer = "; it was probably made by a newer Vantrell, so update Vantrell to load it.";
    switch (failure.problem) {
    case ShareCodeProblem::NotACode:
        return "This is not a Vantrell code: a code starts with " + std::string(SHARE_CODE_PREFIX) +
               std::to_string(SHARE_CODE_VERSION) + "- and holds only letters, digits, - and _.";
    case ShareCodeProblem::NewerFormat:
        return "This code was made by a newer Vantrell (code format " + std::to_string(failure.version) +
               "); update Vantrell to load it.";
    case ShareCodeProblem::Damaged:
        return "This code is damaged (a character is wrong, missing or extra); copy the whole code again from where "
               "it was shared.";
    case ShareCodeProblem::UnknownSigil:
        return "This code names a sigil this release of Vantrell does not know (id " + hex_id(failure.sigil_id) + ")" +
               newer;
    case ShareCodeProblem::UnknownTrait:
        return "This code names a second trait this release of Vantrell does not know (id " + hex_id(failure.trait_id) +
               ")" + newer;
    case ShareCodeProblem::TraitNotInPool:
        // NONE_ID stands for a code that asks for no second trait at all. The general sentence
        // below would have no trait to name, so this case is worded on its own.
        if (failure.trait_id == NONE_ID) {
            return "This code asks for " + sigil_name_of_id(failure.sigil_id) +
                   " without a second trait, which this release of Vantrell cannot give" + newer;
        }
        return "This code pins " + trait_name_of_id(failure.trait_id) + " on " + sigil_name_of_id(failure.sigil_id) +
               ", which that sigil cannot roll in this release of Vantrell" + newer;
    case ShareCodeProblem::TooLong:
        return "The pasted text is longer than 4 KB, far longer than any Vantrell code; copy just the code.";
    }
    return {};
}

// Describes the half of the selection that its mode uses, the exact picks or the pool with the
// trait filter, and leaves the other half unmentioned although the selection still holds it. The
// last clause, on wrightstones, applies to both modes. Two picks read as "2 exact picks: a, b;
// sigils only" when sigil_only is set.
std::string selection_summary(const Selection& selection) {
    std::string text;
    if (!selection.gacha_mode) {
        std::vector<std::string> picks;
        for (const Pick& pick : selection.picks) picks.push_back(pick_label(pick));
        text = picks.empty()
                   ? "No exact picks"
                   : counted(picks.size(), "exact pick", "exact picks") + ": " + listed(picks, SUMMARY_PICKS_NAMED);
    } else {
        // Flags on entries the gacha never rolls change nothing, so they are not counted.
        std::vector<std::string> pool;
        // A sigil needs both its flag and the right to be rolled by the gacha, so the count can be
        // lower than the number of flags set. If no sigil passes, the text says that the pool is
        // empty.
        for (std::size_t i = 0; i < SIGIL_COUNT; ++i)
            if (selection.gacha_pool[i] && SIGIL_CATALOGUE[i].gacha_eligible)
                pool.push_back(std::string(SIGIL_CATALOGUE[i].name));
        // The shorter of the two lists says the same: a narrow filter is told by what it allows.
        std::vector<std::string> allowed;
        std::vector<std::string> excluded;
        // Every trait goes into exactly one of the two lists, so their sizes add up to
        // TRAIT_COUNT. One of them being empty thus means that the filter allows all or none,
        // which the next test uses.
        for (std::size_t i = 0; i < TRAIT_COUNT; ++i)
            (selection.trait_allowed[i] != 0 ? allowed : excluded).push_back(std::string(ALL_TRAITS[i].name));
        text = "Gacha mode: ";
        text += pool.empty() ? "an empty pool"
                             : counted(pool.size(), "sigil", "sigils") + " in the pool (" +
                                   listed(pool, SUMMARY_POOL_NAMED) + ")";
        if (allowed.empty() || excluded.empty()) {
            text += ", no second trait excluded";  // none checked leaves the game's rolls alone too
        } else {
            // With 6 traits allowed and 90 excluded, the text names allowed ones; with 93 allowed
            // and 3 excluded, it names the excluded. Lists of equal length are told by what is
            // excluded. `shown` is a reference, so no list is copied.
            const bool by_allowed = allowed.size() < excluded.size();
            const std::vector<std::string>& shown = by_allowed ? allowed : excluded;
            text += ", " + counted(shown.size(), "second trait", "second traits") +
                    (by_allowed ? " allowed (" : " excluded (") + listed(shown, SUMMARY_TRAITS_NAMED) + ")";
        }
    }
    return text + (selection.sigil_only ? "; sigils only" : "; wrightstones too");
}

std::string preset_name_problem_sentence(PresetNameProblem problem) {
    // No problem gives an empty text, which a caller can use as its test. The length limit is
    // taken from the constant, so the sentence stays right when the limit changes.
    switch (problem) {
    case PresetNameProblem::None: return {};
    case PresetNameProblem::Empty: return "A preset needs a name.";
    case PresetNameProblem::TooLong:
        return "A preset name can have at most " + std::to_string(PRESET_NAME_MAX_CHARACTERS) + " characters.";
    case PresetNameProblem::NotText: return "A preset name cannot hold line breaks, tabs or other control characters.";
    }
    return {};
}

std::string save_as_sentence(const SaveAsResult& result) {
    // Two outcomes changed the store and three did not. NameTaken states the fact without asking
    // anything; the question whether to replace the preset is overwrite_preset_question's. BadName
    // passes on to the sentence for the fault in the name.
    switch (result.outcome) {
    case SaveAsOutcome::Added: return "Saved the current selection as the preset " + in_quotes(result.name) + ".";
    case SaveAsOutcome::Replaced: return "The preset " + in_quotes(result.name) + " now holds the current selection.";
    case SaveAsOutcome::NameTaken: return "A preset named " + in_quotes(result.name) + " already exists.";
    case SaveAsOutcome::BadName: return preset_name_problem_sentence(result.name_problem);
    case SaveAsOutcome::Full:
        return "You already have " + std::to_string(PRESETS_MAX_COUNT) +
               " presets, the most Vantrell keeps; delete one you no longer need first.";
    }
    return {};
}

// A save that worked gives an empty text, so just failures have something to report. KeepFailed is
// told apart from WriteFailed because there the new file was not written on purpose: the earlier
// one could not be set aside, and writing would have lost it.
std::string presets_save_sentence(const PresetsSave& save) {
    switch (save.outcome) {
    case PresetsSave::Outcome::Saved: return {};
    case PresetsSave::Outcome::TooLarge:
        return "The presets were not saved: presets.json would grow past 1 MB; delete presets you no longer need.";
    case PresetsSave::Outcome::KeepFailed:
        return "The presets were not saved, because the earlier presets.json could not be kept aside first (" +
               platform::error_text(save.error) + "); make sure the mod folder can be written to.";
    case PresetsSave::Outcome::WriteFailed:
        return "The presets could not be saved (" + platform::error_text(save.error) +
               "); make sure the mod folder can be written to.";
    }
    return {};
}

// Works in two steps. The first switch handles faults of a list entry as a whole; LeftOut leaves
// it for the second, which tells what inside a named preset was dropped or changed. The phrases
// carry no capital and no full stop, because presets_load_status lists them inside brackets.
std::string preset_note_phrase(const PresetNote& note) {
    switch (note.kind) {
    case PresetNote::Kind::NotAPreset:
        return "entry " + std::to_string(note.position) + " of the list is not a preset with a name";
    case PresetNote::Kind::BadName:
        return "the preset name " + in_quotes(note.name) + " " + name_problem_phrase(note.name_problem);
    case PresetNote::Kind::DuplicateName: return "a second preset is named " + in_quotes(note.name);
    case PresetNote::Kind::TooMany:
        // The verb is part of the counted words, so that both numbers agree with it: "1 preset
        // comes after the first ..." and "4 presets come after the first ...".
        return counted(note.count, "preset comes", "presets come") + " after the first " +
               std::to_string(PRESETS_MAX_COUNT);
    case PresetNote::Kind::LeftOut: break;
    }
    const std::string preset = "preset " + in_quotes(note.name);
    const LeftOut& item = note.left_out;
    switch (item.kind) {
    case LeftOut::Kind::UnknownSigil:
        return preset + " names the sigil " + in_quotes(item.name) + ", unknown to this release";
    case LeftOut::Kind::UnknownTrait:
        return preset + " names the second trait " + in_quotes(item.name) + ", unknown to this release";
    // Here the pick itself stays in the preset and loses just its pin, so its second trait is
    // random again. The phrase says so, since the player would otherwise look for a missing sigil.
    case LeftOut::Kind::PinNotInPool:
        return preset + " pins " + item.name + " on " + item.sigil + ", which cannot roll it (it is random now)";
    case LeftOut::Kind::RepeatedPick: return preset + " picks " + item.sigil + " twice";
    case LeftOut::Kind::NotUnderstood: return preset + " has a " + in_quotes(item.name) + " value Vantrell cannot read";
    }
    return {};
}

// Says nothing for a missing file and for a read without notes, the two ordinary cases. A file
// that was read in part, one that is held, and one that could not be used each get their own text,
// as each leaves the player's presets in a different state.
std::string presets_load_status(const PresetsLoad& load) {
    switch (load.outcome) {
    case PresetsLoad::Outcome::Missing: return {};
    case PresetsLoad::Outcome::Read: {
        if (load.notes.empty()) return {};
        std::vector<std::string> phrases;
        for (const PresetNote& note : load.notes) phrases.push_back(preset_note_phrase(note));
        std::string text = "Parts of presets.json were left out (" + listed(phrases, STATUS_NOTES_NAMED) + ")";
        // An empty kept_as means that no copy of the file could be made, and keep_error then holds
        // the cause. The second text therefore promises that the file is moved aside before the
        // next save, which would otherwise overwrite the parts left out.
        if (!load.kept_as.empty())
            return text + "; the file as it was is kept as " + load.kept_as + " in the mod folder.";
        return text + "; the file as it was could not be kept as " + std::string(UNREADABLE_PRESETS_FILE_NAME) + " (" +
               load.keep_error + "), so it is moved aside before presets are saved again.";
    }
    case PresetsLoad::Outcome::Held: return std::string(PRESETS_HELD_STATUS);
    case PresetsLoad::Outcome::Unreadable:
    case PresetsLoad::Outcome::TooLarge: break;
    }
    // Unreadable and TooLarge both arrive here and differ only in the phrase damage_phrase gives.
    // In either case the program runs with no presets, so the sentence ends with where the
    // player's own file is.
    std::string text = "Your presets.json could not be read (" + damage_phrase(load) + ")";
    if (!load.kept_as.empty()) {
        return text + ", so Vantrell started with no presets; your file is kept as " + load.kept_as +
               " in the mod folder.";
    }
    return text + " and could not be kept as " + std::string(UNREADABLE_PRESETS_FILE_NAME) + " (" + load.keep_error +
           "); Vantrell started with no presets and moves it aside before presets are saved again.";
}

std::string preset_loaded_status(std::string_view name, bool already_applied) {
    // Loading a preset changes the selection and not the game's tables. The hint to apply is left
    // out when the tables already hold these picks, as there would be nothing to do.
    if (already_applied) return "Loaded the preset " + in_quotes(name) + ": the game already gets it.";
    return "Loaded the preset " + in_quotes(name) + "; apply to give it to the Transmarvel.";
}

std::string preset_deleted_status(std::string_view name) { return "Deleted the preset " + in_quotes(name) + "."; }

std::string unknown_preset_sentence(std::string_view name, const PresetStore& store) {
    const std::string text = "There is no preset named " + in_quotes(name);
    if (store.presets.empty()) return text + ": presets.json holds no presets.";
    std::vector<std::string> names;
    // The names are quoted before they are listed, so that a name holding a comma or the word
    // "and" still reads as one. Past twenty names the rest is given as a number.
    for (const Preset& preset : store.presets) names.push_back(in_quotes(preset.name));
    return text + "; the presets are " + listed(names, UNKNOWN_PRESET_NAMES_NAMED) + ".";
}

std::string presets_not_saved_status(std::string_view what) {
    // `what` stands in brackets, so it should come without a full stop. The presets are still in
    // memory, which is why saving again is enough.
    return "The presets could not be saved (" + std::string(what) +
           "); make sure the mod folder can be written to, then save the preset again.";
}

std::string overwrite_preset_question(std::string_view name) {
    return "A preset named " + in_quotes(name) + " already exists. Save the current selection over it?";
}

std::string unsaved_preset_question(std::string_view name) {
    // Asks about two ways to go on, saving into the preset or discarding, so an answer to it has
    // to tell which of them is meant and cannot be a plain yes or no.
    return "The preset " + in_quotes(name) +
           " has changes you have not saved into it. Save them into it first, or discard them?";
}

std::string delete_preset_question(std::string_view name) {
    return "Delete the preset " + in_quotes(name) + "? This cannot be undone.";
}

std::string missing_option_value_sentence(std::string_view option) {
    // Any option other than --code is answered as --preset. A third option that takes a value
    // would need a branch of its own here.
    if (option == "--code")
        return "--code needs the code after it (Vantrell.exe --apply --code <code>); nothing was applied.";
    return "--preset needs the preset's name after it (Vantrell.exe --apply --preset \"<name>\"); nothing was applied.";
}

std::string headless_selection_line(std::string_view source, const Selection& selection) {
    return std::string(source) + ": " + selection_summary(selection);
}

//-----------------------------------------------------------------------------------------------
// Reloaded-II's folders

namespace {

constexpr std::string_view LEAD = "Reloaded-II folders used: ";

std::string shown(const ReloadedFolder& folder) { return platform::path_to_utf8(folder.path); }

// "Mods folder D:\R2\Mods (beside Reloaded-II.exe: ...)". settings_unread: ReloadedII.json could
// not be read, so it names nothing.
std::string folder_clause(std::string_view name, const std::optional<ReloadedFolder>& folder, bool settings_unread) {
    const std::string label = std::string(name) + " folder";
    // A settings file that was read but names no folder is not the same as one that could not be
    // read. The two branches below that have no configured folder to show use these words to tell
    // which it was.
    const std::string_view names_none =
        settings_unread ? "ReloadedII.json could not be read" : "ReloadedII.json names none";
    // Without a folder there is neither a choice nor a path to show, so this return must come
    // before the folder is dereferenced.
    if (!folder) return label + ": " + std::string(names_none) + ", and no Reloaded-II.exe to look beside";
    const std::string at = label + " " + shown(*folder);
    switch (folder->choice) {
    case FolderChoice::Configured: return at + " (as ReloadedII.json names it)";
    case FolderChoice::Portable: return at + " (portable Reloaded-II: its own)";
    case FolderChoice::Default:
        // An empty text is how Reloaded-II is told to put its default back: it names no folder.
        if (!folder->configured || folder->configured->empty()) {
            return at + " (beside Reloaded-II.exe: " + std::string(names_none) + ")";
        }
        // A folder was named but is gone. The sentence gives both paths, the one in use and the
        // one in the settings, so the player can see why his own choice has no effect.
        return at + " (beside Reloaded-II.exe: " + *folder->configured +
               ", which ReloadedII.json names, no longer exists, and Reloaded-II uses this one in its place)";
    case FolderChoice::AsWritten:
        return at +
               " (as ReloadedII.json names it, but it does not exist: start Reloaded-II once, so that it sets "
               "up its folders again)";
    }
    return at;
}

// True when both folders were found and were chosen in the same way. The optionals are tested
// first, and the short circuit keeps the arrows from reaching into an empty one. It lets the
// caller say once what holds for both.
bool both(const ReloadedFolders& folders, FolderChoice choice) {
    return folders.applications && folders.mods && folders.applications->choice == choice &&
           folders.mods->choice == choice;
}

}  // namespace

// Two portable or two configured folders are told in one short sentence. Any mixture, and any
// folder that is a default, does not exist or was not found, gets a clause of its own, because its
// origin then needs explaining.
std::string reloaded_folders_text(const ReloadedFolders& folders) {
    if (both(folders, FolderChoice::Portable)) {
        return std::string(LEAD) + "portable Reloaded-II: its own Apps and Mods folders, " +
               shown(*folders.applications) + " and " + shown(*folders.mods) + ".";
    }
    if (both(folders, FolderChoice::Configured)) {
        return std::string(LEAD) + "Apps folder " + shown(*folders.applications) + " and Mods folder " +
               shown(*folders.mods) + ", as ReloadedII.json names them.";
    }
    const bool unread = folders.settings_problem.has_value();
    return std::string(LEAD) + folder_clause("Apps", folders.applications, unread) + "; " +
           folder_clause("Mods", folders.mods, unread) + ".";
}

namespace {

// These words complete "its member ... is not", and the fallback is phrased to fit there as well:
// "is not of the type Reloaded-II reads".
std::string_view member_type_words(JsonMemberType type) {
    switch (type) {
    case JsonMemberType::Object: return "an object";
    case JsonMemberType::Text: return "a text";
    case JsonMemberType::TextList: return "a list of texts";
    case JsonMemberType::Flag: return "true or false";
    case JsonMemberType::FlagOrNull: return "true, false or null";
    }
    return "of the type Reloaded-II reads";
}

}  // namespace

// Gives a clause for use in brackets, without a capital or a full stop. `reason` has two uses: for
// NotText it names the kind of text the file should be, and for NotJson it carries the parser's
// words.
std::string json_problem_clause(const JsonFileProblem& problem) {
    switch (problem.fault) {
    case JsonFileFault::None: return {};
    case JsonFileFault::Missing: return "it is missing";
    case JsonFileFault::Unreadable: return "the system refused to read it, or it is not a file";
    case JsonFileFault::TooLarge:
        // The limit is kept in bytes and shown in whole megabytes; the integer division drops any
        // remainder. A limit of 2097152 bytes would read as 2 MB.
        return "it is larger than " + std::to_string(JSON_FILE_MAX_BYTES / (1024 * 1024)) +
               " MB, far more than such a file holds";
    case JsonFileFault::NotText: return "it is not well-formed " + problem.reason + " text";
    case JsonFileFault::NotJson:
        if (problem.line == 0) return problem.reason;
        return "line " + std::to_string(problem.line) + ": " + problem.reason;
    case JsonFileFault::WrongMember:
        // An empty member name means that the fault is in the outermost value of the file, which
        // is not an object and so has no members at all.
        if (problem.member.empty()) return "it does not hold a JSON object";
        return "its member \"" + problem.member + "\" is not " + std::string(member_type_words(problem.expected));
    }
    return "it cannot be read";
}

// Used as a note beside the other findings when the Mods folder was found in spite of the fault.
// When it was not found, requirements_summary words the same fault as its main message, so the two
// do not appear together.
std::string reloaded_settings_problem_sentence(const JsonFileProblem& problem) {
    return "ReloadedII.json could not be read (" + json_problem_clause(problem) +
           "); Reloaded-II uses the folders beside Reloaded-II.exe. To use folders of your own, fix or delete " +
           problem.file + ", then choose them again in Reloaded-II's settings.";
}

//-----------------------------------------------------------------------------------------------
// The requirements

namespace {

// The section's title together with its quotes, kept once because many sentences below send the
// player there.
constexpr std::string_view PATHS_SECTION = "\"Reloaded-II / game paths\"";

// The tests run from the coarsest gap to the finest: no path, nothing at the path, a folder, no
// readable version, an unsupported version. Each return lets the code after it rely on more, so
// that `version` can be dereferenced in the last steps. Reaching the end means that the game is
// found and supported.
Finding game_finding(const GameCheck& game) {
    if (game.path.empty()) {
        std::string text = "Game not found: set the game's .exe under " + std::string(PATHS_SECTION) + ".";
        // The text is finished before the optional reason is added, so an empty reason leaves a
        // complete sentence and no stray blank.
        if (const std::string why = steam_problem_sentence(game.search_problem); !why.empty()) text += " " + why;
        return {FindingTone::Warning, std::move(text)};
    }
    if (!game.found) {
        return {FindingTone::Warning,
                "Game not found at " + game.path + ": check the game's .exe under " + std::string(PATHS_SECTION) + "."};
    }
    if (game.folder) {
        return {FindingTone::Warning, "The game path " + game.path +
                                          " is a folder: choose the game's .exe inside the folder (" +
                                          std::string(GAME_EXE_NAME) + ") under " + std::string(PATHS_SECTION) + "."};
    }
    if (!game.version) {
        // A note and not a warning, because the version is just a sign of what the tables look
        // like. A game whose version cannot be read may still have tables that can.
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
    // Takes the first required mod as the loader, as missing_link does. A version that is absent
    // or cannot be parsed gives a note, since nothing is known to be wrong; one that parses and is
    // too low gives a warning. A sufficient version adds no finding.
    if (status.required_mods.empty() || !status.required_mods.front().installed) return;
    const std::string needed = LOWEST_LOADER_VERSION.text();
    const std::string game = std::string(SUPPORTED_GAME_TEXT);
    if (!status.loader_version) {
        out.push_back({FindingTone::Note, "The installed loader mod does not say which version it is. Game " + game +
                                              " needs version " + needed +
                                              " or later of it: if Reloaded-II shows an older one, update it there."});
        return;
    }
    const auto version = parse_version_number(*status.loader_version);
    if (!version) {
        out.push_back({FindingTone::Note, "The installed loader mod gives its version as \"" + *status.loader_version +
                                              "\", which is not a version number. Game " + game + " needs version " +
                                              needed +
                                              " or later of it: if Reloaded-II shows an older one, update it there."});
        return;
    }
    // The comparison is made on the parsed number and is strict, so the lowest supported version
    // itself passes. Compared as texts, "1.10" would come before "1.9".
    if (*version < LOWEST_LOADER_VERSION) {
        out.push_back({FindingTone::Warning, "Loader " + std::string(LOADER_MOD_ID) + " " + *status.loader_version +
                                                 " is older than " + needed + ", the first that serves game " + game +
                                                 ": update it in Reloaded-II."});
    }
}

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
    // The verb follows the number of tables and not the mod that brings them: one table "wins",
    // two or more "win".
    return joined(tables) + (tables.size() == 1 ? " wins" : " win");
}

void add_conflict_findings(const TableConflicts& conflicts, std::vector<Finding>& out) {
    // Each mod gives one finding, worded by whose copy the game takes. A mod that wins over
    // Vantrell is a warning, because the picks do not reach the game then; the other two cases are
    // notes.
    for (const TableConflict& mod : conflicts.mods) {
        // A mod that gives no name is told by its id alone. Otherwise both are shown, since names
        // need not be unique.
        const std::string who = mod.mod_name.empty() ? mod.mod_id : mod.mod_name + " (" + mod.mod_id + ")";
        switch (mod.winner) {
        case ConflictWinner::Them:
            out.push_back({FindingTone::Warning,
                           who + " loads after Vantrell: its " + tables_win(mod.tables) +
                               ". To give the game your picks, untick it for the game in Reloaded-II, or drag "
                               "Vantrell below it in the game's mod list."});
            break;
        case ConflictWinner::Us:
            out.push_back({FindingTone::Note, who + " also changes " + joined(mod.tables) +
                                                  ", but loads before Vantrell: Vantrell's " + tables_win(mod.tables) +
                                                  "."});
            break;
        case ConflictWinner::NotLoaded:
            out.push_back({FindingTone::Note, who + " changes " + joined(mod.tables) +
                                                  ": while Vantrell is not enabled for the game, its copy is the "
                                                  "one the game gets."});
            break;
        }
    }
    // Comes after the mods that were found, because it limits what they prove: further mods may
    // change the same tables without being named above. Without this note, an empty list would
    // read as if there were none.
    if (conflicts.cut_short) {
        out.push_back({FindingTone::Note,
                       "The Mods folder or the list of enabled mods is very large: only part of it was looked "
                       "through for other mods that change the same tables."});
    }
}

void add_mod_folder_finding(const ModFolderCheck& check, std::vector<Finding>& out) {
    // Speaks only when the folder was looked for and not seen. Every other result, one where
    // nothing could be decided included, adds no finding.
    if (check.sight != ModFolderSight::NotSeen) return;
    // A copy that Reloaded-II does load changes the advice. This folder may then take the place of
    // that copy but not join it, or the player can start the loaded copy instead; without such a
    // copy, moving the folder is enough.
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

std::string tick_in_mod_list(std::string_view what) {
    return "In Reloaded-II, select Granblue Fantasy: Relink and tick " + std::string(what) + " in its mod list.";
}

// A game that is not registered ends the function, as it has no mod list and its enabled flags
// would mean nothing. The two Elsewhere states go on after their warning, because an application
// does exist there and its list can still lack Vantrell or the loader. Up to three warnings can
// therefore come from one check.
void add_registration_findings(const RequirementStatus& status, std::vector<Finding>& out) {
    const RegistrationCheck& check = status.registration;
    if (!check.checked) return;
    switch (check.state) {
    case RegistrationState::NotRegistered:
        // An application file that cannot be read also leaves the game unlisted, but adding the
        // game anew is just one of the remedies then. So its own clause, which names the file,
        // takes the place of the usual advice.
        if (check.unreadable) {
            out.push_back({FindingTone::Warning, unreadable_registration_clause(*check.unreadable)});
            return;
        }
        out.push_back({FindingTone::Warning, "Reloaded-II does not know the game yet: in Reloaded-II, add " +
                                                 std::string(GAME_EXE_NAME) +
                                                 " as an application, then tick Vantrell in its mod list."});
        return;
    case RegistrationState::ElsewhereMissing:
        out.push_back({FindingTone::Warning, "Reloaded-II's application for the game names " + check.location +
                                                 ", which does not exist: in Reloaded-II, add the game's " +
                                                 std::string(GAME_EXE_NAME) +
                                                 " again and tick Vantrell in its mod list."});
        break;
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
    // A loader that is not installed cannot be ticked, so its missing tick is not reported here.
    // requirements_summary already tells the player to install it.
    const bool loader_installed = !status.required_mods.empty() && status.required_mods.front().installed;
    if (loader_installed && !check.loader_enabled) {
        // The advice uses the loader's own name when it is known, since the player has to find it
        // in a list, and falls back to the id. The first half of the sentence gives the id in
        // either case.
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

// Boils the whole check down to one message, and the first condition that holds decides. Without
// the Mods folder no mod could be looked up, so the tone is Warning and not Missing: nothing is
// known to be absent. The list of mods is gone through only after that.
RequirementSummary requirements_summary(const RequirementStatus& status) {
    // The settings file is blamed only when the folder was not found either. If the folder was
    // found in spite of the fault, the check went on, and requirement_findings reports the file as
    // a note.
    if (!status.mods_folder_found && status.folders && status.folders->settings_problem) {
        const JsonFileProblem& problem = *status.folders->settings_problem;
        return {RequirementTone::Warning,
                "ReloadedII.json could not be read (" + json_problem_clause(problem) +
                    "), and no Reloaded-II.exe was found beside the Mods folder holding Vantrell, so the loader mod "
                    "cannot be checked: set Reloaded-II.exe under " +
                    std::string(PATHS_SECTION) + " (or fix or delete " + problem.file +
                    "), then press \"Re-check\" under \"Requirement details\"."};
    }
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
    // Mods that are absent and mods whose manifest cannot be read are gathered apart, because one
    // is mended by installing and the other by reinstalling. With just the second sort, the
    // message consists of their clauses; with both, these follow the "Missing: ..." sentence.
    std::string names;
    std::string broken;
    for (const auto& mod : status.required_mods) {
        if (mod.installed) continue;
        if (mod.broken) {
            broken += (broken.empty() ? "" : " ") + broken_manifest_clause(mod);
            continue;
        }
        if (!names.empty()) names += ", ";
        names += mod.mod_id;
    }
    if (names.empty()) return {RequirementTone::Missing, broken};
    return {RequirementTone::Missing,
            "Missing: " + names + "  -  install it or the mod won't load." + (broken.empty() ? "" : " " + broken)};
}

// Phrases for the brackets in game_finding, which asks for them when no version was read. They are
// views of literals, so the caller may keep them without a copy.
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
    return "it cannot be read";
}

// Puts the summary first, then the folders when they are known, then the findings in their own
// order. Every line has the same prefix, so that the lines of a re-check can be told from those of
// a start. Warnings are marked, while notes and good findings stand plain.
std::vector<std::string> requirements_log_lines(const RequirementStatus& status, bool recheck) {
    const std::string prefix = recheck ? "Re-check: " : "Requirements: ";
    std::vector<std::string> lines{prefix + requirements_summary(status).text};
    if (status.folders) lines.push_back(prefix + reloaded_folders_text(*status.folders));
    for (const Finding& finding : requirement_findings(status)) {
        lines.push_back(prefix + (finding.tone == FindingTone::Warning ? "warning: " : "") + finding.text);
    }
    return lines;
}

std::vector<Finding> requirement_findings(const RequirementStatus& status) {
    std::vector<Finding> out;
    // Said first: it explains which folders the other findings come from.
    if (status.folders && status.folders->settings_problem && status.mods_folder_found) {
        out.push_back({FindingTone::Note, reloaded_settings_problem_sentence(*status.folders->settings_problem)});
    }
    // Added without a condition, so the list holds at least this finding even when everything is
    // in order. The helpers after it append nothing when they have nothing to report.
    out.push_back(game_finding(status.game));
    add_mod_folder_finding(status.mod_folder, out);
    add_registration_findings(status, out);
    add_loader_finding(status, out);
    add_conflict_findings(status.conflicts, out);
    return out;
}

bool has_warning(const std::vector<Finding>& findings) {
    // An empty list has no warning. Notes and good findings do not count, so a page that holds
    // just those is not marked as needing attention.
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.tone == FindingTone::Warning; });
}

//-----------------------------------------------------------------------------------------------
// Start-up and the paths

std::string_view game_source_words(PathSource source) {
    // Most of these words are made to follow "found", as in "found the game through Steam".
    // "saved" and "typed or chosen by you" do not fit there, which is why origin_clause words
    // those two sources itself.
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
    std::string text;
    // The texts have no full stop, because the last line adds it, after the remark on a saved path
    // that is gone. `none` is handed in, since the places searched differ between the game and
    // Reloaded-II.
    switch (source) {
    case PathSource::None: text = std::string(none); break;
    case PathSource::ReloadedII: text = "Found through Reloaded-II"; break;
    case PathSource::Steam: text = "Found through Steam"; break;
    case PathSource::InstallPlace: text = "Found at a usual install place"; break;
    case PathSource::Saved: text = "Saved in " + std::string(SETTINGS_FILE_NAME); break;
    case PathSource::Typed: text = "Typed or chosen in this window"; break;
    }
    return text + (saved_gone ? " (the saved path no longer exists)." : ".");
}

}  // namespace

std::string game_source_text(const ModPaths& paths) {
    // game_saved_gone holds the saved path that no longer exists and serves just as a yes or no
    // here. The run log, through game_path_line, names the path itself.
    return "Game path: " +
           source_sentence(paths.game_source, !paths.game_saved_gone.empty(), "Not found through Reloaded-II or Steam");
}

std::string reloaded_source_text(const ModPaths& paths) {
    return "Reloaded-II path: " + source_sentence(paths.reloaded_source, !paths.reloaded_saved_gone.empty(),
                                                  "Not found through Reloaded-II's settings or its usual places");
}

// Returns an empty text where there is nothing to tell: the settings lie in the usual AppData
// place, or none were found and no prefixes were searched. The other places are named, because a
// player with several prefixes needs to see which one is in use.
std::string loader_config_text(const std::optional<LoaderConfig>& config, bool prefixes_searched) {
    if (!config) {
        if (!prefixes_searched) return {};
        return "Reloaded-II's settings (ReloadedII.json) were not found in the game's Proton prefix, another prefix or "
               "~/.wine: in the paths section, Browse to Reloaded-II.exe or type the folder holding ReloadedII.json.";
    }
    // Stays empty when the settings do not come from a prefix. The three cases that name a Proton
    // or Wine prefix are the ones that read it.
    const std::string prefix = config->prefix ? platform::path_to_utf8(config->prefix->folder) : std::string();
    switch (config->place) {
    case LoaderConfigPlace::AppData: return {};
    case LoaderConfigPlace::Chosen:
        return "Reloaded-II's settings: the ReloadedII.json you chose, " + platform::path_to_utf8(config->file) + ".";
    case LoaderConfigPlace::GamePrefix: return "Reloaded-II's settings: in the game's Proton prefix, " + prefix + ".";
    case LoaderConfigPlace::OtherPrefix:
        return "Reloaded-II's settings: in the Proton prefix of Steam shortcut or game " + config->app_id + ", " +
               prefix + ".";
    case LoaderConfigPlace::WineHome: return "Reloaded-II's settings: in the Wine prefix " + prefix + ".";
    }
    return {};
}

namespace {

// Gives a phrase for the brackets of steam_problem_sentence. `detail` has two uses: for a file
// that is not in the key-value form it is the whole phrase, and for a bad install folder it is the
// folder's name.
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

// Gives whole sentences, or an empty text when the search met no problem. Callers here set it
// behind a sentence of their own and add the separator only when it is not empty.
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

// A clause for the brackets in unreadable_settings_status. The parser's words are passed on
// unchanged, while the size limit is turned from bytes into whole megabytes.
std::string settings_problem_clause(const SettingsLoad& load) {
    switch (load.problem) {
    case SettingsLoad::Problem::None: return {};
    case SettingsLoad::Problem::NotJson: return load.parser_reason;
    case SettingsLoad::Problem::TooLarge:
        return "it is larger than " + std::to_string(SETTINGS_MAX_BYTES / (1024 * 1024)) +
               " MB, far more than any selection needs";
    case SettingsLoad::Problem::ReadFailed: return "the system refused to read the file, or reading it failed";
    }
    return {};
}

std::string unreadable_settings_status(const SettingsLoad& load) {
    // A held file is tested first because its promise is a different one. It stays where it is and
    // is not saved over until it can be read; a file with damaged content is kept under another
    // name, or the text says that this failed.
    if (load.held) {
        // The read error may be empty, and the sentence would then end in a bare colon; the fixed
        // words take its place.
        const std::string error = load.read_error.empty() ? "reading it failed" : load.read_error;
        return std::string(SETTINGS_FILE_NAME) + " could not be read: " + error +
               ". Vantrell started from the defaults and will not save over your file until it can be read; close "
               "the program holding it and press Re-check.";
    }
    std::string text =
        "Your " + std::string(SETTINGS_FILE_NAME) + " could not be read (" + settings_problem_clause(load) + ")";
    if (!load.kept_as.empty()) {
        return text + ", so Vantrell started from the defaults; your file is kept as " + load.kept_as +
               " in the mod folder.";
    }
    return text + " and could not be kept as " + std::string(UNREADABLE_SETTINGS_FILE_NAME) + " (" + load.keep_error +
           "); Vantrell started from the defaults.";
}

std::string run_start_line(std::string_view version, std::string_view option, const std::filesystem::path& mod_folder) {
    // An empty option is left out together with its blank, so a start without one reads "Vantrell
    // <version> in <folder>" with single blanks.
    return "Vantrell " + std::string(version) + (option.empty() ? "" : " " + std::string(option)) + " in " +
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
    // Takes in the sources whose words follow "found " directly, such as "found through Steam".
    // Both callers return before this when the path is empty, so a source of None is not expected
    // here.
    default: origin = "found " + std::string(game_source_words(source)); break;
    }
    // The old path is named after a semicolon inside the same bracket: "(found through Steam; the
    // saved path X no longer exists)". This shows in the log why the saved choice was not used.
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
        const std::string why = steam_problem_sentence(paths.game_search);
        // The reason brings its own full stop, so the one after "not found" is added only together
        // with it. Without a reason the line ends like the other short path lines.
        return "Game: not found" + (why.empty() ? "" : ". " + why);
    }
    return "Game: " + paths.game_path + origin_clause(paths.game_source, paths.game_saved_gone);
}

std::string game_tables_line(const SharedGameTables& tables) {
    if (tables_readable(tables)) return "The game's tables were read.";
    // Dereferences both the pointer and the error, so it needs the result of a finished read: one
    // that is not readable must say why.
    return "The game's tables could not be read: " + game_data_sentence(*tables->result.error);
}

std::string headless_game_tables_line(const SharedGameTables& tables, const SteamProblem& search) {
    // Success reads the same with and without a window. Only a failure is worded anew, because its
    // advice has to do without the paths section.
    if (tables_readable(tables)) return game_tables_line(tables);
    return "The game's tables could not be read: " + headless_game_data_sentence(*tables->result.error, search);
}

std::string settings_line(const SettingsLoad& load) {
    if (load.outcome == SettingsLoad::Outcome::Read)
        return "Settings read from " + std::string(SETTINGS_FILE_NAME) + ".";
    return "No " + std::string(SETTINGS_FILE_NAME) + " yet: starting from the defaults.";
}

std::string game_changed_line(const std::string& game_path) {
    return "Game: " + (game_path.empty() ? std::string("not set") : game_path);
}

std::string found_game_line(PathSource source, const std::string& game_path) {
    return "The game path was empty; found the game " + std::string(game_source_words(source)) + " at " + game_path;
}

//-----------------------------------------------------------------------------------------------
// The table set

namespace {

using platform::SetInPlace;
using platform::SwapProblem;

// The counterpart of UNCHANGED for an apply. It too begins with a semicolon and ends the sentence,
// so the text before it comes without a full stop.
constexpr std::string_view OLD_SET_UNCHANGED = "; the tables from before are unchanged.";

// For a swap that left the set from before in place. Four causes have a remedy of their own and
// end with the assurance that the old tables are unchanged. Unrecovered has its own ending, and a
// plain failure quotes the system's error instead.
std::string old_set_failure(const platform::SwapResult& swap, std::string_view error_text, bool and_run) {
    const std::string error(error_text);
    switch (swap.problem) {
    case SwapProblem::InUse:
        return "Could not write tables: the game (or another program) has them open. Close the game, then apply "
               "again" +
               std::string(OLD_SET_UNCHANGED);
    case SwapProblem::OtherDrive:
        return "Could not write tables: GBFR/data/system/table is on another drive than the mod folder (through a "
               "link), so the eight tables cannot be replaced as one set. Make GBFR an ordinary folder of the mod "
               "folder, then apply again" +
               std::string(OLD_SET_UNCHANGED);
    case SwapProblem::NoFolderRename:
        return "Could not write tables: the drive of the mod folder cannot rename folders (" + error +
               "), which replacing the eight tables as one set needs. Keep Reloaded-II's Mods folder on a drive "
               "formatted NTFS or ext4, then apply again" +
               std::string(OLD_SET_UNCHANGED);
    case SwapProblem::ForeignEntry:
        return "Could not write tables: GBFR/data/system/table holds \"" + swap.entry +
               "\", which Vantrell did not write, and replacing the folder would lose it. Move it out of that "
               "folder, then apply again" +
               std::string(OLD_SET_UNCHANGED);
    // Tables left waiting by an earlier swap were dealt with in table_swap_failure_status, so this
    // case is reached when the leftovers did not take the set with them. That is why it may say
    // that the tables in place are whole.
    case SwapProblem::Unrecovered:
        return "Could not write tables: what " + lower_first(who_was_cut(swap.earlier.intent)) +
               " left in the mod folder's .vantrell-swap could not be finished or removed (" + error +
               "). Make sure the mod folder can be written to, then apply again; the tables in place are whole.";
    case SwapProblem::None:
    case SwapProblem::Failed: break;
    }
    std::string status = "Could not write tables: " + error;
    // The question about a running game or a read-only folder is added for a plain apply. An apply
    // that was also to start the game ends with the error alone.
    if (!and_run) status += ". Is the game running / folder read-only?";
    return status;
}

// What a recovery found of a swap that had been cut off, by what it was for and where it was cut
// off; empty when nothing had been.
std::string interruption_sentence(const platform::SwapRecovery& recovery) {
    using platform::Interruption;
    using platform::SwapIntent;
    // The wording depends on where the swap was cut off and on what it was for, since a finished
    // removal means no tables and a finished apply means new ones. A swap of unknown purpose gets
    // neutral words where it was cut off before any change.
    const std::string who = who_was_cut(recovery.intent);
    const bool removal = recovery.intent == SwapIntent::EmptySet;
    switch (recovery.interruption) {
    case Interruption::None: return {};
    // The old set was not touched yet. For an apply that is good enough, but a removal left in use
    // the very tables that should have gone, so just that text asks the player to act.
    case Interruption::BeforeSwap:
        if (removal) {
            return who +
                   " was cut off before it took them out; they are still in place, all eight unchanged: remove them "
                   "again if the game should use its own.";
        }
        if (recovery.intent == SwapIntent::Unknown) {
            return who + " was cut off before it changed the tables; they are in place as they were.";
        }
        return who + " was cut off before its tables were in place; the tables from before it are in place, whole.";
    // The swap itself was complete and what remained was tidying up. A removal counts as done, and
    // a new set stays in place; neither has to be repeated.
    case Interruption::AfterSwap:
        if (removal) {
            return who +
                   " was cut off after it took them out; the removal was finished, and the game uses its own "
                   "tables.";
        }
        return who + " was cut off after its tables were in place; they stay, whole.";
    case Interruption::PutBack:
        return who + " was cut off while it swapped the tables; the tables from before it were put back whole.";
    // There was no earlier set to go back to, so the game uses its own tables. An apply gets the
    // hint to apply again; for any other purpose there is nothing left to do.
    case Interruption::NoSetBefore:
        if (recovery.intent == SwapIntent::NewSet) {
            return who +
                   " was cut off before its tables were in place; there were none before it, so the game uses its "
                   "own until the next apply.";
        }
        return who + " was cut off before it changed anything; no tables of Vantrell's are in place.";
    }
    return {};
}

// What became of the record that goes with the set, when it is not simply in place.
std::string record_sentence(const platform::SwapRecovery& recovery) {
    // Tells apart a record that still exists but is not in its place yet from one that is lost.
    // The first is saved later without help, while the second needs the player. The states in
    // which the record is in place, was dropped or never existed give no sentence.
    const bool removal = recovery.intent == platform::SwapIntent::EmptySet;
    switch (recovery.companion) {
    case platform::CompanionState::NotPlaced:
        if (removal) {
            return "The note that you removed them could not be saved yet (" + platform::error_text(recovery.error) +
                   "): Vantrell saves it at its next start, and does not put the tables back meanwhile.";
        }
        return "The record of them could not be saved yet (" + platform::error_text(recovery.error) +
               "): Vantrell saves it at its next start or apply.";
    // Losing the note of a removal matters more than it seems: without it a later start takes the
    // tables to be wanted and writes them again. Losing the record of an apply leaves tables in
    // place whose picks are not known.
    case platform::CompanionState::Lost:
        if (removal) {
            return "The note that you removed them was lost with the cut: remove the tables again, or a later start "
                   "writes them back.";
        }
        return "The record of them was lost with the cut, so Vantrell cannot tell which picks they hold: apply "
               "again.";
    case platform::CompanionState::None:
    case platform::CompanionState::InPlace:
    case platform::CompanionState::Dropped: break;
    }
    return {};
}

}  // namespace

// Chooses the text by what is in the table folder now, since that decides what the game uses.
// Tables still waiting from an earlier swap are tested before the switch, because old_set_failure
// would describe the same problem with the claim that the set in place is whole.
std::string table_swap_failure_status(const platform::SwapResult& swap, std::string_view error_text, bool and_run) {
    if (earlier_left_tables_waiting(swap)) {
        return "Could not write tables: " + lower_first(tables_waiting_sentence(swap.earlier)) +
               " No tables are in place now, so the game uses its own. Make sure the mod folder can be written to, "
               "then apply again.";
    }
    switch (swap.set) {
    case SetInPlace::Old: return old_set_failure(swap, error_text, and_run);
    // Counts as a failure although the new set is in place, because the disk did not confirm that
    // it keeps it. The advice is to apply again before the game reads the tables.
    case SetInPlace::New:
        return "The new tables are in place, but the disk reported an error while keeping them: " +
               std::string(error_text) + ". Apply again before starting the game, so they are surely kept.";
    case SetInPlace::AwaitingRecovery:
        return "Could not write tables: " + std::string(error_text) +
               ". No tables are in place now, so the game uses its own; Vantrell puts the tables from before back "
               "when it next starts or applies.";
    }
    // Reached only by a state outside the enumeration's three handled cases; it is then worded
    // like a failure that left the old set.
    return old_set_failure(swap, error_text, and_run);
}

std::string swap_recovery_line(const platform::SwapRecovery& recovery) {
    // Tables that are still waiting take the whole line, as they are the one case in which the
    // game goes without them. It names both folders, so that the player can move the set back by
    // hand when the retries keep failing.
    if (recovery.set == SetInPlace::AwaitingRecovery) {
        const std::string live = platform::path_to_utf8(recovery.unrestored);
        return tables_waiting_sentence(recovery) +
               " No tables are in place, so the game uses its own; Vantrell tries again at its next start or apply. "
               "If it keeps failing, make sure the mod folder can be written to, or move that folder back to \"" +
               live + "\" yourself.";
    }
    std::string line = interruption_sentence(recovery);
    const std::string record = record_sentence(recovery);
    // Looked at before the error, because the record's sentence may already quote it; going on
    // would report the same error twice.
    if (!record.empty()) return line + " " + record;
    if (recovery.error) {
        // With no interruption to tell of, the error needs a sentence of its own. Otherwise it
        // continues the line, and "it" means the swap named just before. Both texts open a bracket
        // that the next statement closes after the error.
        line += line.empty() ? "What an earlier apply or removal left in the mod folder's .vantrell-swap could not be "
                               "read or removed ("
                             : " What it left in the mod folder's .vantrell-swap could not be removed (";
        line += platform::error_text(recovery.error) + "); Vantrell tries again at its next start or apply.";
    }
    return line;
}

std::string waiting_for_folder_line(std::chrono::milliseconds wait) {
    // Rounds up to whole seconds, so that a short wait does not read as 0: 1 to 1000 ms give 1,
    // and 1500 ms give (1500 + 999) / 1000 = 2. The noun below follows the rounded number.
    const auto seconds = (wait.count() + 999) / 1000;
    return "Another Vantrell is applying in this folder; waiting up to " + std::to_string(seconds) +
           (seconds == 1 ? " second" : " seconds") + " for it to finish.";
}

//-----------------------------------------------------------------------------------------------
// The second-trait filter

namespace {

// Pairs a roll type with the name of its pool. A roll type that is not in the table is no error:
// it goes by a named type of the same group, or by the general name.
struct PoolName {
    std::int32_t roll_type;
    std::string_view name;
};

// Pools players know by the sigils that roll from them.
constexpr std::array<PoolName, 7> POOL_NAMES{{
    {5, "Attack Power / Critical Hit Rate pool"},
    {6, "echo / Celestial pool"},
    {7, "Untouchable / Flight over Fight pool"},
    {15, "character pool"},
    {16, "special pool"},
    {26, "Divergence pool"},
    {27, "Fatebreaker pool"},
}};

// No name is an ordinary answer, which tells pool_name to try the next roll type of the group.
std::optional<std::string_view> own_name(std::int32_t roll_type) {
    for (const PoolName& entry : POOL_NAMES)
        if (entry.roll_type == roll_type) return entry.name;
    return std::nullopt;
}

}  // namespace

std::string names_and_more(std::span<const std::string_view> names) {
    std::string out;
    // Up to three names are given in full; from four on, two are named and the rest counted, so
    // the count is at least 2. Three give "a, b and c", four give "a, b and 2 more".
    const std::size_t shown = names.size() <= 3 ? names.size() : 2;
    for (std::size_t i = 0; i < shown; ++i) {
        // Compares with the size of the whole list and not with `shown`. When the list is cut, the
        // last name shown thus gets a comma before it, and the "and" is left to "and 2 more".
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    if (shown < names.size()) out += " and " + std::to_string(names.size() - shown) + " more";
    return out;
}

std::string pool_name(std::span<const std::uint8_t> lists) {
    // Every roll type drawing from the same lists goes by the one of them that has a name.
    for (const TraitGroup& group : trait_groups()) {
        // This form of std::equal also compares the lengths, so lists that merely begin alike do
        // not match. Order counts as well, as it does where the groups are made.
        if (!std::equal(group.lists.begin(), group.lists.end(), lists.begin(), lists.end())) continue;
        for (std::int32_t roll_type : group.roll_types)
            if (const auto name = own_name(roll_type)) return std::string(*name);
    }
    // Reached when no group has these lists, or when no roll type of the matching group has a name
    // of its own. Several pools can therefore share this text.
    return std::string(OTHER_RANDOM_SIGILS);
}

// The vector is a temporary that lives until the end of the whole expression, so the span
// pool_name takes of it stays valid during the call. The result is a string of its own.
std::string roll_type_name(std::int32_t roll_type) { return pool_name(roll_type_lists(roll_type)); }

std::string trait_group_name(const TraitGroup& group) { return pool_name(group.lists); }

std::string pick_pool_text(const SigilDef& sigil) {
    // A sigil whose second trait is not rolled draws from no pool, so there is nothing to name and
    // the text is empty.
    if (sigil.second_trait != SecondTraitKind::Random) return {};
    return "Rolled from the " + pool_name(std::span<const std::uint8_t>(sigil.pool.begin(), sigil.pool.end())) +
           " (its heading under \"2nd traits\" in gacha mode).";
}

std::string group_allowed_text(const TraitGroup& group, const TraitMask& mask) {
    const std::string size = std::to_string(group.traits.size());
    // A mask that allows nothing counts as one that allows all, because the game then rolls as it
    // likes. With no trait checked anywhere, a group of 12 reads "all 12 allowed"; with traits
    // checked in other groups alone, it reads "0 of 12 allowed".
    if (leaves_rolls_alone(mask)) return "all " + size + " allowed";
    return std::to_string(allowed_in_group(group, mask)) + " of " + size + " allowed";
}

std::string trait_group_heading(const TraitGroup& group, const TraitMask& mask) {
    return trait_group_name(group) + " \u2014 " + group_allowed_text(group, mask);
}

std::string group_pool_text(const TraitGroup& group, const std::array<bool, SIGIL_COUNT>& pool) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < SIGIL_COUNT; ++i) {
        const SigilDef& sigil = SIGIL_CATALOGUE[i];
        // Sigils outside the player's pool are passed over, and so are those without a rolled
        // second trait, since the filter of a group does not touch them.
        if (!pool[i] || sigil.second_trait != SecondTraitKind::Random) continue;
        if (std::equal(sigil.pool.begin(), sigil.pool.end(), group.lists.begin(), group.lists.end()))
            names.push_back(sigil.name);
    }
    // No sigil of the pool rolls from this group, so its checkboxes have no effect on the pool and
    // the line is left out.
    if (names.empty()) return {};
    return "Rolls the 2nd trait of your pool's " + names_and_more(names) + ".";
}

std::string filter_allowed_text(const TraitMask& mask) {
    // Has to come before leaves_rolls_alone, which is true for an empty mask as well. In the other
    // order an empty filter would be described as "all allowed".
    if (std::none_of(mask.begin(), mask.end(), [](std::uint8_t v) { return v != 0; }))
        return "none checked (the game's own rolls)";
    if (leaves_rolls_alone(mask)) return "all allowed (the game's own rolls)";
    const auto allowed = std::count_if(mask.begin(), mask.end(), [](std::uint8_t v) { return v != 0; });
    return std::to_string(allowed) + " of " + std::to_string(mask.size()) + " allowed";
}

std::string filter_button_text(std::size_t allowed) {
    // Zero does not mean that nothing can be rolled: a filter with no trait checked is treated as
    // no filter, and the label says so in place of the number.
    if (allowed == 0) return "none checked: the game's own rolls";
    return std::to_string(allowed) + " allowed, click to edit";
}

std::string group_button_text(const TraitGroup& group) {
    return "Choose from these " + std::to_string(group.traits.size()) + " traits";
}

std::string blocked_pools_sentence(const std::vector<std::int32_t>& blocked_roll_types) {
    if (blocked_roll_types.empty()) return {};
    // Roll types sharing their lists share a name: each pool is named once.
    std::vector<std::string> pools;
    for (std::int32_t roll_type : blocked_roll_types) {
        std::string name = roll_type_name(roll_type);
        // Compares names and not lists, so two pools that both go by the general name are listed
        // once too. The search keeps the order in which the pools first appear.
        if (std::find(pools.begin(), pools.end(), name) == pools.end()) pools.push_back(std::move(name));
    }
    std::string names;
    for (const std::string& name : pools) {
        if (!names.empty()) names += "; ";
        names += name;
    }
    return "No allowed 2nd trait left for: " + names +
           ". Allow at least one trait from each of these pools (their groups under \"2nd traits\").";
}

//-----------------------------------------------------------------------------------------------
// The window

namespace {

constexpr std::string_view NO_WINDOW_ADVICE =
    "Start Vantrell from the desktop, or run \"Vantrell --apply\" to apply the saved picks without a window "
    "(\"Vantrell --remove\" takes its tables out).";
constexpr std::string_view DRIVER_ADVICE = "Install or update the graphics driver of this computer.";

// The system's words in brackets, without the full stop they may end with.
std::string detail(std::string_view system_text) {
    // No system text gives no brackets at all. Otherwise trailing stops, blanks and line breaks
    // are cut, because the caller puts its own full stop behind the bracket: "No display.\n"
    // becomes " (No display)".
    if (system_text.empty()) return {};
    std::string text(system_text);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return " (" + text + ")";
}

}  // namespace

// A missing desktop gets the command-line advice, since an apply without a window works there. The
// three OpenGL failures point at the graphics driver, and a failure outside the list gets no
// advice.
std::string window_failure_sentence(WindowFailure failure, std::string_view system_text) {
    switch (failure) {
    case WindowFailure::NoDesktop:
        return "Vantrell could not open a window: no desktop to show it on was found" + detail(system_text) + ". " +
               std::string(NO_WINDOW_ADVICE);
    case WindowFailure::NoOpenGl3:
        return "Vantrell needs OpenGL 3.0, which the graphics driver does not provide" + detail(system_text) + ". " +
               std::string(DRIVER_ADVICE);
    case WindowFailure::CreateFailed:
        return "Vantrell could not create its window with OpenGL 3.0" + detail(system_text) + ". " +
               std::string(DRIVER_ADVICE);
    case WindowFailure::DrawFailed:
        return "Vantrell could not draw in its window with OpenGL 3.0" + detail(system_text) + ". " +
               std::string(DRIVER_ADVICE);
    }
    return "Vantrell could not open its window" + detail(system_text) + ".";
}

std::string window_system_error_line(std::string_view system_text) { return "GLFW error: " + std::string(system_text); }

//-----------------------------------------------------------------------------------------------
// A game start through the launch option

std::string game_start_line(std::string_view version, const std::filesystem::path& mod_folder) {
    return "Vantrell " + std::string(version) + " --run in " + platform::path_to_utf8(mod_folder);
}

std::string game_start_busy_line(std::chrono::milliseconds wait) {
    // Rounded up in the same way as in waiting_for_folder_line, so both lines tell the same length
    // for the same wait: 2500 ms are told as 3 seconds.
    const auto seconds = (wait.count() + 999) / 1000;
    return "--run: another Vantrell was still applying in this folder after " + std::to_string(seconds) +
           (seconds == 1 ? " second" : " seconds") +
           ", so the game started without waiting for it, with the tables as they were.";
}

// Uses the headless wording, as no window is open while the game starts. That sentence brings its
// own full stop, so the last one is joined with a blank.
std::string game_start_unchecked_line(const GameDataError& error, const SteamProblem& search) {
    return "--run: the game's files changed since the last apply, but Vantrell could not find the game to read its "
           "tables: " +
           headless_game_data_sentence(error, search) + " Vantrell's tables were left as they are.";
}

std::string game_start_stopped_line(std::string_view what) {
    // An empty `what` stands for running out of memory; every other cause comes with its own text.
    // Either way the line ends by saying that the game was started with the tables it had.
    const std::string why = what.empty() ? "it ran out of memory" : "it stopped: " + std::string(what);
    return "--run: Vantrell could not check its tables before the game (" + why +
           "); the game started with them as they were.";
}

// The command is shown in quotes as it was received, because a wrong launch option is best
// recognised from it. The closing advice names the form that the option must have.
std::string command_not_started_sentence(std::string_view command, std::string_view error_text) {
    return "The game's command \"" + std::string(command) + "\" could not be started: " + std::string(error_text) +
           ". In the game's launch options in Steam, --run must be followed by %command%.";
}

std::string set_aside_status(const AppliedRecord& record) {
    // "2026-12-16 14:03:09"
    const std::string_view at = record.applied_at;
    // Needs sixteen characters for the same reason as applied_at_text; a shorter stamp leaves out
    // the time and the sentence still reads on. Both parts are named whatever the day, since no
    // current time is handed in to compare with.
    const std::string when =
        at.size() >= 16 ? " on " + std::string(at.substr(0, 10)) + " at " + std::string(at.substr(11, 5)) : "";
    // The reason from the record is set in as a sentence of its own, followed by just a blank, so
    // it has to end with a full stop itself.
    return "When the game was started" + when +
           ", it had changed since your last apply and Vantrell could not apply your picks to it: " + record.set_aside +
           " Vantrell set its tables aside, so the game uses its own Transmarvel for now; your picks stay saved. Once "
           "that is sorted out, press Apply.";
}

std::string run_option_setting_text(const SteamRunOptionSight& sight) {
    switch (sight.setting) {
    // Unknown gives an empty text: with the launch options not known, neither "set" nor "not set"
    // could be claimed.
    case RunOptionSetting::Unknown: break;
    case RunOptionSetting::ThisProgram:
        return "Set in Steam: every start from Steam brings the tables up to date first.";
    case RunOptionSetting::OtherVantrell:
        return "Steam's launch options for the game start another copy of Vantrell: paste the line above in their "
               "place.";
    case RunOptionSetting::NotSet:
        // Options made of nothing but blanks and tabs count as none, and an empty text does too.
        // Anything else is something the player put there, so the second sentence tells him that
        // the line he is to paste keeps it.
        if (sight.launch_options.find_first_not_of(" \t") == std::string::npos) return "Not set in Steam yet.";
        return "Not set in Steam yet. The line above keeps the launch options you have: paste it in their place.";
    }
    return {};
}

}  // namespace vantrell
