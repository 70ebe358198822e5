#pragma once
// Names of files inside the game's archive: a path relative to the data root, hashed.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrell {

// Forward slashes and ASCII lower case, as the game's index stores paths.
std::string normalise_game_path(std::string_view path);

// XXH64 with seed 0 of the normalised path: the key of a file in data.i.
std::uint64_t hash_game_path(std::string_view path);

}  // namespace vantrell
