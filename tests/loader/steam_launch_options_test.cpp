// The launch option that puts this program in front of the game, and reading whether Steam has it.

#include "loader/steam_launch_options.h"
#include "fixtures/recorded_args.h"
#include "fixtures/scoped_environment.h"
#include "fixtures/stand_in_game.h"
#include "fixtures/temp_dir.h"
#include "loader/key_values.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vantrell {
namespace {

using test::TempDir;
// The form is an argument and not taken from the platform, so the quoting rules of both are tested
// on whichever system runs the tests.
constexpr auto POSIX = LaunchOptionForm::Posix;
constexpr auto WINDOWS = LaunchOptionForm::Windows;

TEST(RunLaunchOption, QuotesThePathForTheForm) {
    struct Case {
        std::string program;
        LaunchOptionForm form;
        std::optional<std::string> expected;
    };
    // For POSIX the path goes into double quotes with escapes; for Windows it is only put in
    // quotes, so a path that itself contains a quote has no valid form there. The refused paths
    // include one holding %command%, which Steam would replace inside the path too, and one where
    // \xC3 is followed by a parenthesis, which is not valid UTF-8.
    const Case cases[] = {
        {"/home/deck/Apps/Vantrell/Vantrell", POSIX, R"("/home/deck/Apps/Vantrell/Vantrell" --run %command%)"},
        {"/run/media/deck/SD Card/Vantrell", POSIX, R"("/run/media/deck/SD Card/Vantrell" --run %command%)"},
        // The four characters a shell still reads inside double quotes get a backslash.
        {R"(/home/d/My "Mods" $HOME `x` a\b/Vantrell)", POSIX,
         R"("/home/d/My \"Mods\" \$HOME \`x\` a\\b/Vantrell" --run %command%)"},
        {"/home/d/it's 100% & more;!/Vantrell", POSIX, R"("/home/d/it's 100% & more;!/Vantrell" --run %command%)"},
        {"/home/d/Gr\xC3\xBCn/Vantrell", POSIX, "\"/home/d/Gr\xC3\xBCn/Vantrell\" --run %command%"},
        {R"(C:\Program Files\Vantrell\Vantrell.exe)", WINDOWS,
         R"("C:\Program Files\Vantrell\Vantrell.exe" --run %command%)"},
        {R"(D:\100% & (x86)\it's\Vantrell.exe)", WINDOWS, R"("D:\100% & (x86)\it's\Vantrell.exe" --run %command%)"},
        {R"(\\server\share\Vantrell.exe)", WINDOWS, R"("\\server\share\Vantrell.exe" --run %command%)"},
        // What Steam's one-line field cannot carry, or would change.
        {"", POSIX, std::nullopt},
        {"/home/d/line\nbreak/Vantrell", POSIX, std::nullopt},
        {"/home/d/tab\there/Vantrell", WINDOWS, std::nullopt},
        {"/home/d/%command%/Vantrell", POSIX, std::nullopt},
        {"/home/d/\xC3(/Vantrell", POSIX, std::nullopt},
        {R"(C:\a"b\Vantrell.exe)", WINDOWS, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto option = run_launch_option(c.program, c.form);
        EXPECT_EQ(option, c.expected) << c.program;
        // What we write, we recognise as ours.
        if (option) {
            // The writer and the finder have to agree: the whole option, from 0 to its size, is
            // found as this program's, with nothing left over that would count as another option.
            EXPECT_EQ(find_run_option(*option, c.program, c.form),
                      (RunOptionSearch{RunOptionPresence::ThisProgram, 0, option->size(), false}))
                << *option;
        }
    }
}

TEST(FindRunOption, TellsOursFromAnotherVantrellAndFromOtherOptions) {
    const std::string linux_program = "/home/deck/Apps/Vantrell/Vantrell";
    const std::string windows_program = R"(C:\Tools\Vantrell\Vantrell.exe)";
    // found is the exact stretch of text between begin and end, quotes and inner spacing included,
    // because launch_options_with_run needs to replace those characters and no others.
    struct Case {
        std::string text;
        LaunchOptionForm form;
        RunOptionPresence presence;
        std::string found;  // the words found, as written
        bool others;
    };
    using enum RunOptionPresence;
    // The words are compared after their quotes are read, so Vant"rell" is Vantrell, while the
    // reported stretch keeps the quotes. The program, --run and %command% have to follow one
    // another directly; --apply in between makes it some other option. A program elsewhere counts
    // as OtherVantrell by its file name, without regard to case or extension, as VANTRELL.AppImage
    // shows. Blank text has no other options, and surrounding spaces do not count as any.
    const Case cases[] = {
        {"", POSIX, Absent, "", false},
        {" \t ", POSIX, Absent, "", false},
        {"-dx11", POSIX, Absent, "", true},
        {R"(WINEDLLOVERRIDES="winmm=n,b" %command%)", POSIX, Absent, "", true},
        {R"("/home/deck/Apps/Vantrell/Vantrell" --run %command%)", POSIX, ThisProgram,
         R"("/home/deck/Apps/Vantrell/Vantrell" --run %command%)", false},
        {R"(WINEDLLOVERRIDES="winmm=n,b" "/home/deck/Apps/Vantrell/Vantrell" --run %command% -dx11)", POSIX,
         ThisProgram, R"("/home/deck/Apps/Vantrell/Vantrell" --run %command%)", true},
        {"  '/home/deck/Apps/Vantrell/Vantrell'  --run\t%command%  ", POSIX, ThisProgram,
         "'/home/deck/Apps/Vantrell/Vantrell'  --run\t%command%", false},
        {R"(/home/deck/Apps/Vantrell/Vantrell --run %command%)", POSIX, ThisProgram,
         R"(/home/deck/Apps/Vantrell/Vantrell --run %command%)", false},
        {R"(/home/deck/Apps/Vantrell/Vant"rell" --run %command%)", POSIX, ThisProgram,
         R"(/home/deck/Apps/Vantrell/Vant"rell" --run %command%)", false},
        {R"(gamemoderun "/home/deck/Old Place/Vantrell" --run %command%)", POSIX, OtherVantrell,
         R"("/home/deck/Old Place/Vantrell" --run %command%)", true},
        {R"(/opt/vantrell-1.2/VANTRELL.AppImage --run %command%)", POSIX, OtherVantrell,
         R"(/opt/vantrell-1.2/VANTRELL.AppImage --run %command%)", false},
        // Not ours: another tool's --run, or our program without the rest.
        {R"(othertool --run %command%)", POSIX, Absent, "", true},
        {R"("/home/deck/Apps/Vantrell/Vantrell" --run)", POSIX, Absent, "", true},
        {R"("/home/deck/Apps/Vantrell/Vantrell" %command%)", POSIX, Absent, "", true},
        {R"("/home/deck/Apps/Vantrell/Vantrell" --apply --run %command%)", POSIX, Absent, "", true},
        // Windows: backslashes are no escapes, and the first word is the program.
        {R"("C:\Tools\Vantrell\Vantrell.exe" --run %command%)", WINDOWS, ThisProgram,
         R"("C:\Tools\Vantrell\Vantrell.exe" --run %command%)", false},
        {R"(C:\Tools\Vantrell\Vantrell.exe --run %command% -dx11 "x y")", WINDOWS, ThisProgram,
         R"(C:\Tools\Vantrell\Vantrell.exe --run %command%)", true},
        {R"("C:\Other\x.exe" "C:\Tools\Vantrell\Vantrell.exe"	--run %command%)", WINDOWS, ThisProgram,
         "\"C:\\Tools\\Vantrell\\Vantrell.exe\"\t--run %command%", true},
        {R"("D:\Old Place\Vantrell.exe" --run %command%)", WINDOWS, OtherVantrell,
         R"("D:\Old Place\Vantrell.exe" --run %command%)", false},
        {R"(-dx11 -skipintro)", WINDOWS, Absent, "", true},
    };
    // Each form is searched with a program path written in its own style, since a backslash is an
    // escape in one and a separator in the other.
    for (const Case& c : cases) {
        const std::string& program = c.form == POSIX ? linux_program : windows_program;
        const RunOptionSearch search = find_run_option(c.text, program, c.form);
        EXPECT_EQ(search.presence, c.presence) << c.text;
        EXPECT_EQ(search.other_options, c.others) << c.text;
        if (c.presence != Absent) {
            // Checked before the substr below: an end before begin would wrap around as an
            // unsigned length, and a begin past the text would make substr throw.
            ASSERT_LE(search.begin, search.end) << c.text;
            ASSERT_LE(search.end, c.text.size()) << c.text;
            EXPECT_EQ(c.text.substr(search.begin, search.end - search.begin), c.found) << c.text;
        }
    }
}

TEST(FindRunOption, KnowsThisProgramByAnotherNameOfTheSameFile) {
    TempDir dir;
    // The file has to exist, because two differently written paths can be recognised as one file
    // only by asking the file system.
    const auto program = dir.write("Apps/Vantrell/Vantrell", "program");
    const std::string text = platform::path_to_utf8(program);
#ifdef _WIN32
    // Windows does not care how a name is spelled.
    std::string other = text;
    // Only the ASCII letters a to z are changed, so the bytes of any other UTF-8 letters in the
    // temporary path stay whole.
    for (char& c : other) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const std::string option = "\"" + other + "\" --run %command%";
#else
    // The link stands for the Apps folder, so the two paths differ in text but end at one file.
    std::filesystem::create_directory_symlink(dir / "Apps", dir / "Linked");
    const std::string option = "\"" + platform::path_to_utf8(dir / "Linked/Vantrell/Vantrell") + "\" --run %command%";
#endif
    // The file name is Vantrell in both spellings, so a comparison of text alone would answer
    // OtherVantrell and have the option treated as another copy's.
    EXPECT_EQ(find_run_option(option, text, native_launch_option_form()).presence, RunOptionPresence::ThisProgram);
}

TEST(LaunchOptionsWithRun, PutsOursWhereTheGameStartsAndKeepsThePlayersOptions) {
    const std::string linux_program = "/home/deck/Apps/Vantrell/Vantrell";
    const std::string ours = R"("/home/deck/Apps/Vantrell/Vantrell" --run %command%)";
    struct Case {
        std::string existing;
        LaunchOptionForm form;
        std::string expected;
    };
    // With %command% present, ours takes its place and the text around it stays; without it, ours
    // is put in front and the blanks at the ends are dropped. In the case of the old copy, the
    // stretch from its quoted path through %command% is replaced, which leaves X=1 in front and
    // -dx11 behind. When this program is found already, even the doubled spaces stay.
    const Case cases[] = {
        {"", POSIX, ours},
        {"  ", POSIX, ours},
        // Words without %command% are the game's arguments: ours goes in front of them.
        {" -dx11 -skipintro ", POSIX, ours + " -dx11 -skipintro"},
        // Environment assignments and other wrappers stay in front of it.
        {R"(WINEDLLOVERRIDES="winmm=n,b" %command%)", POSIX, R"(WINEDLLOVERRIDES="winmm=n,b" )" + ours},
        {R"(gamemoderun %command% -dx11)", POSIX, "gamemoderun " + ours + " -dx11"},
        // Already there: unchanged, to the byte.
        {R"(X=1  '/home/deck/Apps/Vantrell/Vantrell' --run %command%  -dx11)", POSIX,
         R"(X=1  '/home/deck/Apps/Vantrell/Vantrell' --run %command%  -dx11)"},
        // A Vantrell elsewhere (moved, an old copy) is replaced, not stacked.
        {R"(X=1 "/home/deck/Old/Vantrell" --run %command% -dx11)", POSIX, "X=1 " + ours + " -dx11"},
        {R"(-dx11)", WINDOWS, R"("C:\Tools\Vantrell.exe" --run %command% -dx11)"},
        {R"("D:\Old\Vantrell.exe" --run %command% -dx11)", WINDOWS, R"("C:\Tools\Vantrell.exe" --run %command% -dx11)"},
    };
    for (const Case& c : cases) {
        const std::string program = c.form == POSIX ? linux_program : R"(C:\Tools\Vantrell.exe)";
        EXPECT_EQ(launch_options_with_run(c.existing, program, c.form), c.expected) << c.existing;
    }
    // If no option can be written for the program, there is no result at all; the player's
    // existing text is not handed back as though ours had been added.
    EXPECT_EQ(launch_options_with_run("-dx11", "/bad\npath/Vantrell", POSIX), std::nullopt);
}

//---------------------------------------------------------------------------------------------
// The option, run as Steam runs it, starts this program's stand-in and then the game.

// Waits for the stand-in game's record; none when it did not come in time.
std::optional<test::StandInRecord> wait_for_record(const std::filesystem::path& record) {
    // The steady clock keeps the limit correct when the system time is changed. A minute leaves
    // room for a slow machine, and a normal run ends as soon as the record appears.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!platform::entry_exists(record) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return test::read_stand_in_record(record);
}

TEST(RunLaunchOption, StartsTheProgramAtAnAwkwardPathAsSteamWould) {
    TempDir dir;
    // One record path serves all passes, as the environment that names it is set only once, before
    // the loop.
    const auto record = dir / "record.json";
    const auto game = test::sibling_program("stand_in_game");
    // Under Wine the variable steers Wine itself, and the Windows form sets none.
    test::ScopedEnvironment environment{
        {test::STAND_IN_RECORD_VARIABLE, platform::path_to_utf8(record)},
        {test::STAND_IN_EXIT_VARIABLE, std::nullopt},
#ifndef _WIN32
        {"WINEDLLOVERRIDES", std::nullopt},
#endif
    };
#ifdef _WIN32
    const char* folders[] = {"Program Files (x86)", "100% & more", "it's ^here^", "Gr\xC3\xBCn"};
#else
    // These names hold the characters a POSIX shell treats specially: quotes, a dollar sign,
    // backticks, a backslash, an ampersand, a semicolon and spaces. If one were left unescaped,
    // the shell would expand it or split the path.
    const char* folders[] = {"SD Card", R"(My "Mods" $HOME `id` a\b)", "it's 100% & more;!", "Gr\xC3\xBCn"};
#endif
    for (const char* folder : folders) {
        // run_wrapper hands over exactly as the program's --run does.
        const auto wrapper =
            dir.make_dir(folder) / platform::path_from_utf8(std::string("Vantrell") + game.extension().string());
        // Only the wrapper is copied into the awkward folder; the game stays where it was built.
        // The copy takes its extension from the game, so it can be started on Windows as well.
        std::filesystem::copy_file(test::sibling_program("run_wrapper"), wrapper);
#ifdef _WIN32
        const auto option = run_launch_option(platform::path_to_utf8(wrapper), LaunchOptionForm::Windows);
#else
        // With the assignment Reloaded-II's guide puts in front of the game on Linux.
        const auto option = launch_options_with_run(R"(WINEDLLOVERRIDES="winmm=n,b" %command%)",
                                                    platform::path_to_utf8(wrapper), POSIX);
#endif
        ASSERT_TRUE(option) << folder;
        std::string line = *option;
        // Steam puts the game's command line in place of %command%.
        std::string game_line = "\"";
        game_line += platform::path_to_utf8(game);
        game_line += "\" -dx11 \"two words\"";
        // The inserted text has quotes of its own, and "two words" is in it to show that an
        // argument with a space gets through the wrapper in one piece.
        line.replace(line.find(STEAM_COMMAND), STEAM_COMMAND.size(), game_line);
#ifdef _WIN32
        // CreateProcessW may write to the command line it is given, so it needs a modifiable
        // buffer of its own. The path conversion serves here only to turn the UTF-8 line into wide
        // characters.
        std::wstring wide = platform::path_from_utf8(line).native();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // The first argument is null, so Windows takes the program from the first word of the
        // line, which is the quoting under test. The handles are closed straight afterwards, as
        // the test waits for the record and not for the process.
        ASSERT_TRUE(
            ::CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            << line;
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
#else
        // The shell reads the quotes and the leading assignment. start_process gives something
        // that tests as true on failure, hence ASSERT_FALSE.
        ASSERT_FALSE(platform::start_process("/bin/sh", {"-c", line})) << line;
#endif
        const auto seen = wait_for_record(record);
        ASSERT_TRUE(seen) << line;
        // The list leaves out the program itself. Two entries, not three, show that the space
        // inside "two words" did not split it.
        EXPECT_EQ(seen->arguments, (std::vector<std::string>{"-dx11", "two words"})) << line;
#ifndef _WIN32
        // The assignment stands in front of the wrapper, so the game sees it only if the wrapper
        // passes its environment on.
        EXPECT_EQ(seen->wine_dll_overrides, "winmm=n,b") << line;
#endif
        // Without this the next pass would find the old record at once and check this pass's
        // arguments instead of its own.
        std::filesystem::remove(record);
    }
}

//---------------------------------------------------------------------------------------------
// Steam's per-user settings

// A text as the KeyValues format quotes it.
std::string vdf_quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Launch options usually contain quotes of their own; unescaped, the first of them would
        // end the value. For example, a"b\c is written as "a\"b\\c".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A localconfig.vdf as Steam writes it, with these apps' launch options (none: the app has
// other settings only).
std::string local_config(const std::vector<std::pair<std::string, std::optional<std::string>>>& apps) {
    // Opens five nested blocks, UserLocalConfigStore, Software, Valve, Steam and apps, which is
    // the path the reader has to follow to an app's entry.
    std::string text =
        "\"UserLocalConfigStore\"\n{\n\t\"Software\"\n\t{\n\t\t\"Valve\"\n\t\t{\n\t\t\t\"Steam\"\n"
        "\t\t\t{\n\t\t\t\t\"apps\"\n\t\t\t\t{\n";
    for (const auto& [app_id, options] : apps) {
        text += "\t\t\t\t\t\"" + app_id + "\"\n\t\t\t\t\t{\n\t\t\t\t\t\t\"LastPlayed\"\t\t\"1734567890\"\n";
        // No options and empty options are different files: the first writes no LaunchOptions key,
        // the second writes one with an empty value. The reader lists no game for the first and a
        // game with empty text for the second.
        if (options) text += "\t\t\t\t\t\t\"LaunchOptions\"\t\t" + vdf_quoted(*options) + "\n";
        text += "\t\t\t\t\t}\n";
    }
    // Closes the inner blocks, adds a friends block beside Software and closes the root last. The
    // final brace of the text is therefore the root's, which the oversized case relies on.
    text += "\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n\t\"friends\"\n\t{\n\t\t\"PersonaName\"\t\t\"deck\"\n\t}\n}\n";
    return text;
}

TEST(SteamLaunchOptions, ReadsTheGamesEntryFromEachAccountsSettings) {
    const std::string program = "/home/deck/Apps/Vantrell/Vantrell";
    const std::string ours = R"(WINEDLLOVERRIDES="winmm=n,b" "/home/deck/Apps/Vantrell/Vantrell" --run %command%)";
    const std::string complete = local_config({{"881020", ours}});
    // Past the reader's bound, with our option near the start: too large is said, not guessed.
    std::string huge = local_config({{"881020", ours}, {"4306890", "-dx11"}});
    std::string padding = "\t\"padding\"\n\t{\n";
    // Stops once text and padding together are past the bound, so the result is too large whatever
    // the bound is. The counter gives each padding line its own key.
    for (std::size_t i = 0; huge.size() + padding.size() <= KEY_VALUES_MAX_BYTES; ++i) {
        padding += "\t\t\"" + std::to_string(i) + "\"\t\t\"" + std::string(200, 'x') + "\"\n";
    }
    // Inserted just before the root's closing brace, so the text stays well formed and its size is
    // the only thing wrong with it.
    huge.insert(huge.rfind('}'), padding + "\t}\n");

    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no localconfig.vdf
        LocalConfigFault fault;
        std::vector<GameLaunchOptions> games;
    };
    using enum RunOptionPresence;
    // Works out the expected stretch. The search for the opening quote starts at the first space,
    // because in ours the first quote, at 17, belongs to WINEDLLOVERRIDES; after the space at 28
    // comes the program's quote at 29. The 9 added at the end is the length of %command%.
    const auto found = [&](const std::string& text, RunOptionPresence presence, bool others) {
        const std::size_t begin = presence == Absent ? 0 : text.find('"', text.find(' '));
        const std::size_t end = presence == Absent ? 0 : text.find("%command%") + 9;
        return RunOptionSearch{presence, begin, end, others};
    };
    // A file without apps, or without launch options for the game, is no fault, just an empty
    // list; another game's options are left out even when they hold our text. With both products
    // the result starts with 881020 although the file names 4306890 first. The cut file and the
    // one with another root are told apart, since the second is valid KeyValues text.
    const Case cases[] = {
        {"absent file", std::nullopt, LocalConfigFault::Missing, {}},
        {"no apps block", "\"UserLocalConfigStore\" { \"friends\" { } }", LocalConfigFault::None, {}},
        {"no entry", local_config({{"881020", std::nullopt}}), LocalConfigFault::None, {}},
        {"ours", complete, LocalConfigFault::None, {{"881020", ours, found(ours, ThisProgram, true)}}},
        {"other options only",
         local_config({{"881020", "-dx11"}}),
         LocalConfigFault::None,
         {{"881020", "-dx11", {.other_options = true}}}},
        {"empty", local_config({{"881020", ""}}), LocalConfigFault::None, {{"881020", "", {}}}},
        {"another game only", local_config({{"1245620", ours}}), LocalConfigFault::None, {}},
        {"both products, in their order",
         local_config({{"4306890", "-dx11"}, {"881020", ours}}),
         LocalConfigFault::None,
         {{"881020", ours, found(ours, ThisProgram, true)}, {"4306890", "-dx11", {.other_options = true}}}},
        {"huge", huge, LocalConfigFault::TooLarge, {}},
        {"truncated", complete.substr(0, complete.size() / 2), LocalConfigFault::NotKeyValues, {}},
        {"not a localconfig", "\"users\" { }", LocalConfigFault::NotLocalConfig, {}},
    };
    for (const Case& c : cases) {
        TempDir steam;
        // The account's folder is made in every case, so a case without text is an account whose
        // settings file is missing, not an absent account.
        steam.make_dir("userdata/123456/config");
        if (c.text) steam.write("userdata/123456/config/localconfig.vdf", *c.text);
        const auto accounts = read_steam_launch_options({platform::path_to_utf8(steam.path())}, program, POSIX);
        ASSERT_EQ(accounts.size(), 1u) << c.name;
        EXPECT_EQ(accounts[0].account_id, "123456");
        EXPECT_EQ(accounts[0].options.fault, c.fault) << c.name << ": " << accounts[0].options.detail;
        EXPECT_EQ(accounts[0].options.games, c.games) << c.name;
        // Only text that cannot be parsed comes with a detail; for the other faults, and for none,
        // it has to be empty.
        EXPECT_EQ(accounts[0].options.fault == LocalConfigFault::NotKeyValues, !accounts[0].options.detail.empty());
    }
}

TEST(SteamLaunchOptions, ListsEveryAccountOnceTheLastSignedInFirst) {
    const std::string program = "/home/deck/Apps/Vantrell/Vantrell";
    TempDir dir;
    const auto steam = dir.make_dir("Steam");
    // Created out of order, and with numbers of different lengths: sorted as text, 100 and 40000
    // would come before 9.
    for (const char* account : {"9", "100", "12", "40000"}) {
        dir.write(std::string("Steam/userdata/") + account + "/config/localconfig.vdf",
                  local_config({{"881020", std::string("-account") + account}}));
    }
    dir.make_dir("Steam/userdata/ac");  // not an account
    // Its name is a number like an account's, but it is a plain file and must not be listed.
    dir.write("Steam/userdata/77", "a file, not a folder");
    // SteamID64 76561197960265728 + 12 is account 12.
    dir.write("Steam/config/loginusers.vdf",
              "\"users\"\n{\n\t\"76561197960265828\"\n\t{\n\t\t\"MostRecent\"\t\t\"0\"\n\t}\n"
              "\t\"76561197960265740\"\n\t{\n\t\t\"AccountName\"\t\t\"deck\"\n\t\t\"MostRecent\"\t\t\"1\"\n\t}\n}\n");
    // The second folder does not exist; it has to be passed over without an error and without an
    // account of its own.
    std::vector<std::string> folders{platform::path_to_utf8(steam), platform::path_to_utf8(dir / "missing")};
#ifndef _WIN32
    // ~/.steam/steam is usually a link to the same Steam folder.
    std::filesystem::create_directory_symlink(steam, dir / "steam-link");
    folders.push_back(platform::path_to_utf8(dir / "steam-link"));
#endif
    const auto accounts = read_steam_launch_options(folders, program, POSIX);
    std::vector<std::string> ids;
    for (const auto& account : accounts) {
        ids.push_back(account.account_id);
        // True for account 12 alone. Account 100 is in loginusers.vdf too, as 76561197960265828 -
        // 76561197960265728 = 100, but its MostRecent is 0.
        EXPECT_EQ(account.most_recent, account.account_id == "12");
        // The path goes through the folder given first, not through the link that leads to the
        // same place.
        EXPECT_EQ(account.local_config, steam / "userdata" / account.account_id / "config" / "localconfig.vdf");
        ASSERT_EQ(account.options.games.size(), 1u);
        EXPECT_EQ(account.options.games[0].text, "-account" + account.account_id);
    }
    // Account 12 comes first because it signed in last; the others follow by number. Four entries
    // also show that the linked folder did not list the accounts a second time.
    EXPECT_EQ(ids, (std::vector<std::string>{"12", "9", "100", "40000"}));
}

// What the paths section says, and what it offers to paste, by the first account whose settings
// could be read.
TEST(SteamRunOptionSight, TheLastSignedInAccountThatCanBeReadTellsAndTheOptionKeepsThePlayersOwn) {
    const std::string program = "/home/deck/Apps/Vantrell/Vantrell";
    const std::string ours = R"("/home/deck/Apps/Vantrell/Vantrell" --run %command%)";
    const std::string wine = R"(WINEDLLOVERRIDES="winmm=n,b" %command%)";
    const std::string moved = R"("/home/deck/Old/Vantrell" --run %command% -dx11)";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::optional<std::string>>> accounts;  // none: no localconfig.vdf
        RunOptionSetting setting;
        std::string account;
        std::string paste;
    };
    // With no settings to read, the answer is Unknown, yet there is still an option to paste: the
    // plain one. Where a Vantrell is set under either product, it decides the answer, as with the
    // moved copy under 4306890 beside a bare -dx11 under 881020. When ours is already in place,
    // the text to paste is the player's own, unchanged.
    const Case cases[] = {
        {"no account", {}, RunOptionSetting::Unknown, "", ours},
        {"no readable account", {{"12", std::nullopt}}, RunOptionSetting::Unknown, "", ours},
        {"nothing set", {{"12", local_config({{"881020", std::nullopt}})}}, RunOptionSetting::NotSet, "12", ours},
        // The account that signed in last (12) has no settings to read: the next one tells.
        {"the loader's variable",
         {{"12", std::nullopt}, {"9", local_config({{"881020", wine}})}},
         RunOptionSetting::NotSet,
         "9",
         R"(WINEDLLOVERRIDES="winmm=n,b" "/home/deck/Apps/Vantrell/Vantrell" --run %command%)"},
        {"set",
         {{"12", local_config({{"4306890", "-dx11"}, {"881020", "LANG=C " + ours}})}},
         RunOptionSetting::ThisProgram,
         "12",
         "LANG=C " + ours},
        {"another copy, under the other product",
         {{"12", local_config({{"881020", "-dx11"}, {"4306890", moved}})}},
         RunOptionSetting::OtherVantrell,
         "12",
         ours + " -dx11"},
        // The account that signed in last (12) speaks, not the first by number.
        {"two accounts",
         {{"9", local_config({{"881020", ours}})}, {"12", local_config({{"881020", "-dx11"}})}},
         RunOptionSetting::NotSet,
         "12",
         ours + " -dx11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto steam = dir.make_dir("Steam");
        // Names account 12 as the last to sign in, in every case, even in the one where no account
        // folder exists.
        dir.write("Steam/config/loginusers.vdf",
                  "\"users\"\n{\n\t\"76561197960265740\"\n\t{\n\t\t\"MostRecent\"\t\t\"1\"\n\t}\n}\n");
        for (const auto& [account, text] : c.accounts) {
            // Made even when there is no text, which gives an account that exists but has no
            // settings to read, so that the next account has to answer.
            dir.make_dir(std::string("Steam/userdata/") + account + "/config");
            if (text) dir.write(std::string("Steam/userdata/") + account + "/config/localconfig.vdf", *text);
        }
        const SteamRunOptionSight sight = steam_run_option_sight({platform::path_to_utf8(steam)}, program, POSIX);
        EXPECT_EQ(sight.program, program);
        EXPECT_EQ(sight.setting, c.setting);
        EXPECT_EQ(sight.account_id, c.account);
        // Built from the sight alone, so the program and the player's existing options must both
        // have been carried along in it.
        EXPECT_EQ(launch_options_to_paste(sight, POSIX), c.paste);
    }
    // A path Steam's field cannot hold gives nothing to paste.
    EXPECT_EQ(launch_options_to_paste({.program = "/home/deck/a\nb/Vantrell"}, POSIX), std::nullopt);
}

}  // namespace
}  // namespace vantrell
