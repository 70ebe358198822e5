#pragma once
// The program's picture: a pale blue cut gem on a rounded violet square. Window icon and the
// "logo" texture of the header.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantrell::ui {

inline constexpr int LOGO_SIZE = 256;
inline constexpr std::size_t LOGO_BYTES = std::size_t{LOGO_SIZE} * LOGO_SIZE * 4;

// Rows top to bottom, 4 bytes per pixel: red, green, blue, alpha (not premultiplied). Drawn when
// the program is built (tools/logo_drawing.cpp), so starting the program costs nothing for it.
extern const std::array<std::uint8_t, LOGO_BYTES> LOGO_RGBA;

}  // namespace vantrell::ui
