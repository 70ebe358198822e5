#pragma once
// DejaVu Sans, its bold face and DejaVu Sans Mono (fonts-dejavu-core), compiled in at build
// time from the installed package.

#include <cstddef>

namespace vantrell::embedded {

extern const unsigned char DEJAVU_SANS[];
extern const std::size_t DEJAVU_SANS_SIZE;
extern const unsigned char DEJAVU_SANS_BOLD[];
extern const std::size_t DEJAVU_SANS_BOLD_SIZE;
extern const unsigned char DEJAVU_SANS_MONO[];
extern const std::size_t DEJAVU_SANS_MONO_SIZE;

}  // namespace vantrell::embedded
