#pragma once
// Draws the program's picture (ui/logo.h) with 16 samples per pixel. Build-machine code: the
// program carries the finished pixels.

#include "ui/logo.h"

#include <cstdint>
#include <vector>

namespace vantrell::ui {

// LOGO_BYTES bytes, laid out as LOGO_RGBA.
std::vector<std::uint8_t> draw_logo();

}  // namespace vantrell::ui
