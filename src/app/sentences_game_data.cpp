/*
 * Turns a failure to read the game's tables into a message for the player: what happened, then
 * what to do. The failure kind chooses the wording, and the error's subject fills it in as a path,
 * a folder, a table or an archive file, depending on that kind. For a layout failure with details,
 * the clause built by layout_clause is set into the middle of the longer sentence. No state is
 * kept between calls.
 */
#include "app/sentences_game_data.h"

#include "loader/game_version.h"
#include "loader/mod_ids.h"
#include "patch/table_layout.h"

namespace vantrell {

namespace {

// Begins with a space because it follows a finished sentence. It is a plain pointer, so + needs a
// std::string on one side; after a bare literal it is therefore wrapped in std::string.
constexpr const char* VERIFY = " Verify the game files in Steam.";

// Table keys as the game's tools print them: eight upper-case hex digits.
std::string hex(std::uint32_t value) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out(8, '0');
    // Takes four bits at a time from the low end and fills from the right, so leading zeros stay:
    // 0x2A puts A in out[7] and 2 in out[6], giving "0000002A".
    for (std::size_t i = 0; i < 8; ++i) out[7 - i] = DIGITS[(value >> (4 * i)) & 0xF];
    return out;
}

std::string number(std::uint64_t value) { return std::to_string(value); }

}  // namespace

// Results have no capital and no full stop, because they follow a colon inside another sentence.
// What found and expected measure changes with the fault: bytes, rows, traits or a class number.
std::string layout_clause(const LayoutProblem& p) {
    switch (p.fault) {
    case LayoutFault::ShorterThanHeader:
        return "it is " + number(p.found) + " bytes, shorter than its " + number(TABLE_HEADER_SIZE) + "-byte header";
    case LayoutFault::OtherRowSize: return "its rows are " + number(p.found) + " bytes, expected " + number(p.expected);
    case LayoutFault::NotWholeRows:
        return "its " + number(p.found) + " bytes after the header are not a whole number of " + number(p.expected) +
               "-byte rows";
    // Here found is the header's count and expected the rows present: 12 and 10 give "its header
    // counts 12 rows but it holds 10".
    case LayoutFault::CountMismatch:
        return "its header counts " + number(p.found) + " rows but it holds " + number(p.expected);
    case LayoutFault::ReservedNotZero: return "the four bytes after its row count are not zero";
    case LayoutFault::GemClassOutOfRange:
        return "row " + number(p.row) + " has the class number " + number(p.found) + " at offset " +
               number(layout::gem::CLASS.offset) + ", expected " + number(GEM_LOWEST_CLASS) + " to " +
               number(GEM_HIGHEST_CLASS);
    case LayoutFault::GemSigilMissing: return "it has no row for the sigil " + p.name + " (" + hex(p.key) + ")";
    case LayoutFault::LotGroupMissing: return "it has no row of the Transmarvel's lot group " + hex(p.key);
    case LayoutFault::RollGroupMismatch:
        return "the rows of its roll group " + hex(p.key) + " do not hold exactly the " + number(p.expected) +
               " traits of list " + number(p.list);
    }
    // Reached only by a fault value that no case above handles.
    return "it is not laid out as expected";
}

std::string game_data_sentence(const GameDataError& error) {
    const std::string& s = error.subject;
    // Ends with its own full stop, so the cases that use it add nothing after it.
    const std::string set_full_path =
        "open \"Reloaded-II / game paths\" and set Game .exe to the full path of " + std::string(GAME_EXE_NAME) + ".";
    switch (error.failure) {
    case GameDataFailure::GamePathNotSet: return "The game path is not set: " + set_full_path;
    case GameDataFailure::GamePathRelative: return "The game path \"" + s + "\" is not a full path: " + set_full_path;
    case GameDataFailure::GamePathIsFolder:
        return "The game path \"" + s + "\" is a folder: choose the game's .exe inside the folder (" +
               std::string(GAME_EXE_NAME) + ") under \"Reloaded-II / game paths\".";
    case GameDataFailure::IndexMissing:
        return "There is no data.i beside the game's executable in \"" + s +
               "\". Check the game path in the paths section.";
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
    case GameDataFailure::TableLayout:
        // The layout details are optional: without them the colon and clause drop out and the
        // sentence still reads whole.
        return "The game's " + s + " does not have the layout this version of Vantrell expects" +
               (error.layout ? ": " + layout_clause(*error.layout) : "") + ". It supports Granblue Fantasy: Relink " +
               std::string(SUPPORTED_GAME_TEXT) + " \"Endless Ragnarok\" (the layout with " +
               number(layout::gacha_lot::ROW_SIZE) +
               "-byte gacha_lot rows); update the game in Steam, or use a Vantrell release made for your game "
               "version.";
    }
    return "The game's tables could not be read." + std::string(VERIFY);
}

}  // namespace vantrell
