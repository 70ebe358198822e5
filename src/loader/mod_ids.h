#pragma once
// The names that Reloaded-II, Steam and the game know us and our neighbours by. The manifest is
// written from these, and every check compares with these.

#include <array>
#include <string_view>

namespace vantrell {

// This mod, as Reloaded-II lists it.
inline constexpr std::string_view OUR_MOD_ID = "gbfr.vantrell";
// The loader mod that hands a mod's GBFR folder to the game, and where Reloaded-II downloads it.
inline constexpr std::string_view LOADER_MOD_ID = "gbfrelink.utility.manager";
inline constexpr std::string_view LOADER_GITHUB_OWNER = "WistfulHopes";

// The game's executable; the game's Reloaded-II application id is this name.
inline constexpr std::string_view GAME_EXE_NAME = "granblue_fantasy_relink.exe";
// Every executable of the game that our tables serve, the release first.
inline constexpr std::array<std::string_view, 3> GAME_EXE_NAMES = {
    GAME_EXE_NAME,
    "granblue_fantasy_relink_endless_ragnarok_beta_test.exe",
    "granblue_fantasy_relink_endless_ragnarok_demo.exe",
};
inline constexpr std::string_view GAME_STEAM_APP_ID = "881020";
// Endless Ragnarok, which Steam may also sell as a product of its own.
inline constexpr std::string_view ENDLESS_RAGNAROK_STEAM_APP_ID = "4306890";
// Steam's products that install the game, the one preferred first.
inline constexpr std::array<std::string_view, 2> GAME_STEAM_APP_IDS = {GAME_STEAM_APP_ID,
                                                                       ENDLESS_RAGNAROK_STEAM_APP_ID};

}  // namespace vantrell
