/*
 * Turns a GameDataError into one English message for the player, choosing the sentence by the
 * failure code and splicing the error's subject into it. What the subject holds follows from the
 * code: a path, a folder, a table or an archive file name. Messages about the installed files
 * close with a shared Steam hint, while those about settings say which setting to correct.
 */
#include "gamedata/game_data_error.h"

#include "patch/table_layout.h"

namespace vantrell {

namespace {

// Starts with a space because it is appended straight after a sentence's full stop.
constexpr const char* VERIFY = " Verify the game files in Steam.";

}  // namespace

std::string describe(const GameDataError& error) {
    const std::string& s = error.subject;
    switch (error.failure) {
    // The subject is empty for this failure, so the message leaves it out.
    case GameDataFailure::GamePathNotSet:
        return "The game path is not set: open \"Reloaded-II / game paths\" and set Game .exe to the full "
               "path of granblue_fantasy_relink.exe.";
    case GameDataFailure::GamePathRelative:
        return "The game path \"" + s +
               "\" is not a full path: open \"Reloaded-II / game paths\" and set Game .exe to the full path "
               "of granblue_fantasy_relink.exe.";
    case GameDataFailure::IndexMissing:
        return "There is no data.i beside the game's executable in \"" + s +
               "\". Check the game path in the paths section.";
    case GameDataFailure::IndexUnreadable:
        // The conversion to std::string is needed: two character literals cannot be joined with +.
        // The cases that add s first already have a string on the left.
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
    case GameDataFailure::TableLayout:
        return "The game's " + s + " does not have the layout this version of Vantrell expects" +
               (error.detail.empty() ? "" : ": " + error.detail) +
               ". It supports Granblue Fantasy: Relink 2.0.x \"Endless Ragnarok\" (the layout with " +
               std::to_string(layout::gacha_lot::ROW_SIZE) +
               "-byte gacha_lot rows); update the game in Steam, or use a Vantrell release made for your game "
               "version.";
    }
    return "The game's tables could not be read." + std::string(VERIFY);
}

}  // namespace vantrell
