/*
 * Pins the wording a player reads when the game's data cannot be used. The tests build errors by
 * hand and pass them to game_data_sentence, which words a whole failure, or to layout_clause,
 * which words just the finding inside a layout failure. Game path and layout sentences are
 * compared whole, while the second table looks for the parts that matter in each sentence. The
 * rows share no state, so they can stand in any order.
 */
#include "app/words.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

// Searched for as a substring, full stop included, so a sentence that words this advice
// differently fails its row.
constexpr std::string_view VERIFY = "Verify the game files in Steam.";

TEST(GameDataSentences, AGamePathThatIsEmptyOrNotAFullPathSaysWhereToSetIt) {
    // Whole sentences are compared here because the advice changes with the failure: an unset or
    // relative path asks for the full path, a folder asks for the .exe inside it. A relative path
    // with folders in it is refused just like a bare file name.
    const struct {
        GameDataError error;
        const char* sentence;
    } cases[] = {
        {{GameDataFailure::GamePathNotSet, ""},
         "The game path is not set: open \"Reloaded-II / game paths\" and set Game .exe to the full path of "
         "granblue_fantasy_relink.exe."},
        {{GameDataFailure::GamePathRelative, "granblue_fantasy_relink.exe"},
         "The game path \"granblue_fantasy_relink.exe\" is not a full path: open \"Reloaded-II / game paths\" and "
         "set Game .exe to the full path of granblue_fantasy_relink.exe."},
        {{GameDataFailure::GamePathRelative, "Games/GBFR/granblue_fantasy_relink.exe"},
         "The game path \"Games/GBFR/granblue_fantasy_relink.exe\" is not a full path: open \"Reloaded-II / game "
         "paths\" and set Game .exe to the full path of granblue_fantasy_relink.exe."},
        {{GameDataFailure::GamePathIsFolder, "/games/GBFR"},
         "The game path \"/games/GBFR\" is a folder: choose the game's .exe inside the folder "
         "(granblue_fantasy_relink.exe) under \"Reloaded-II / game paths\"."},
    };
    // The subject labels a failing row; it is empty for GamePathNotSet, which has no path to
    // quote.
    for (const auto& c : cases) EXPECT_EQ(game_data_sentence(c.error), c.sentence) << c.error.subject;
}

TEST(GameDataSentences, EverySentenceNamesItsSubjectAndSaysWhatToDo) {
    // The subject is not always the file at fault: IndexMissing carries the folder that was
    // searched, while its phrase names data.i.
    const struct {
        GameDataError error;
        std::string_view phrase;  // the part that names what went wrong
        // What the player is told to do. Most rows share VERIFY, but a missing index points back
        // to the game path and a wrong layout to a game update.
        std::string_view advice;
    } cases[] = {
        {{GameDataFailure::IndexMissing, "C:/Games/GBFR"},
         "There is no data.i beside the game's executable",
         "check the game path there."},
        {{GameDataFailure::IndexUnreadable, "data.i"}, "data.i could not be read", VERIFY},
        {{GameDataFailure::IndexInvalid, "data.i"}, "data.i is damaged", VERIFY},
        {{GameDataFailure::TableMissing, "system/table/skill_lot.tbl"},
         "has no entry for system/table/skill_lot.tbl",
         VERIFY},
        {{GameDataFailure::TableExternal, "system/table/gem.tbl"},
         "A modding tool has replaced system/table/gem.tbl",
         VERIFY},
        {{GameDataFailure::ArchiveMissing, "data.3"}, "data.3 is missing", VERIFY},
        {{GameDataFailure::ArchiveUnreadable, "data.0"}, "data.0 could not be read", VERIFY},
        {{GameDataFailure::ArchiveTruncated, "data.1"}, "data.1 is truncated", VERIFY},
        {{GameDataFailure::ArchiveCorrupt, "data.3"}, "data.3 is corrupt", VERIFY},
        {{GameDataFailure::TableLayout, "gem.tbl"}, "gem.tbl does not have the layout", "update the game in Steam"},
    };
    for (const auto& c : cases) {
        const std::string text = game_data_sentence(c.error);
        // Searching for an empty string succeeds at position 0, so this check means something only
        // while each row has a non-empty subject. The same holds for phrase and advice.
        EXPECT_NE(text.find(c.error.subject), std::string::npos) << text;
        EXPECT_NE(text.find(c.phrase), std::string::npos) << text;
        EXPECT_NE(text.find(c.advice), std::string::npos) << text;
        EXPECT_EQ(text.back(), '.') << text;
    }
}

TEST(GameDataSentences, ALayoutSentenceCarriesWhatTheCheckFound) {
    // Starts with the full stop that ends the first sentence, so it can follow "expects" directly
    // or come after a clause.
    const std::string advice =
        ". It supports Granblue Fantasy: Relink 2.0.x \"Endless Ragnarok\" (the layout with 28-byte gacha_lot rows); "
        "update the game in Steam, or use a Vantrell release made for your game version.";
    // The finding goes between "expects" and the advice, after a colon: 24 is the row size found
    // and 28 the one expected.
    EXPECT_EQ(game_data_sentence(
                  {GameDataFailure::TableLayout, "gacha_lot.tbl", LayoutProblem{LayoutFault::OtherRowSize, 24, 28}}),
              "The game's gacha_lot.tbl does not have the layout this version of Vantrell expects: its rows are 24 "
              "bytes, expected 28" +
                  advice);
    // With no LayoutProblem given, the colon and the clause both disappear and the advice follows
    // at once.
    EXPECT_EQ(game_data_sentence({GameDataFailure::TableLayout, "gem.tbl"}),
              "The game's gem.tbl does not have the layout this version of Vantrell expects" + advice);
}

TEST(GameDataSentences, LayoutClauses) {
    using F = LayoutFault;
    // Clauses have no capital and no full stop because they continue a sentence. 27663 is one byte
    // less than 988 rows of 28 (27664), so it cannot be whole rows. Keys are printed as eight
    // uppercase hex digits with leading zeros: 0x0000102A gives 0000102A.
    const std::pair<LayoutProblem, std::string_view> cases[] = {
        {{F::ShorterThanHeader, 0}, "it is 0 bytes, shorter than its 8-byte header"},
        {{F::ShorterThanHeader, 5}, "it is 5 bytes, shorter than its 8-byte header"},
        {{F::NotWholeRows, 27663, 28}, "its 27663 bytes after the header are not a whole number of 28-byte rows"},
        {{F::CountMismatch, 989, 988}, "its header counts 989 rows but it holds 988"},
        {{F::ReservedNotZero}, "the four bytes after its row count are not zero"},
        {{F::OtherRowSize, 24, 28}, "its rows are 24 bytes, expected 28"},
        {{.fault = F::GemClassOutOfRange, .found = 6, .row = 1033},
         "row 1033 has the class number 6 at offset 48, expected 1 to 5"},
        {{.fault = F::GemSigilMissing, .key = 0xA8A0CBFF, .name = "The Black's Awakening+ (Fediel)"},
         "it has no row for the sigil The Black's Awakening+ (Fediel) (A8A0CBFF)"},
        {{.fault = F::GemSigilMissing, .key = 0x0000102A, .name = "Some Sigil"},
         "it has no row for the sigil Some Sigil (0000102A)"},
        {{.fault = F::LotGroupMissing, .key = 0x5AD4ADAD}, "it has no row of the Transmarvel's lot group 5AD4ADAD"},
        {{.fault = F::RollGroupMismatch, .expected = 21, .key = 0xF865A223, .list = 1},
         "the rows of its roll group F865A223 do not hold exactly the 21 traits of list 1"},
    };
    // The fault is printed as a number, and rows that share a fault, such as the sizes 0 and 5,
    // differ only in the compared text.
    for (const auto& [problem, clause] : cases) {
        EXPECT_EQ(layout_clause(problem), clause) << static_cast<int>(problem.fault);
    }
}

}  // namespace
}  // namespace vantrell
