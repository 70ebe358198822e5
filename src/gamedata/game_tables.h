#pragma once
// Reads the game's own gem.tbl, gacha_lot.tbl and skill_lot.tbl from the player's installation
// (data.i and data.N beside the game's executable). Read-only; nothing is cached.

#include "patch/base_images.h"

#include <string>
#include <string_view>

namespace vantrell {

struct BaseImagesResult {
    BaseImages images;  // valid when error is empty
    std::string error;  // a sentence for the player saying what to do

    bool ok() const { return error.empty(); }
};

// game_path: the game's executable, as the player or discovery gave it (UTF-8).
BaseImagesResult read_base_images(std::string_view game_path);

}  // namespace vantrell
