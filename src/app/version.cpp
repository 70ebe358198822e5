/*
 * Gives the version text the build defines, or "unknown" without one.
 */
#include "app/version.h"

#ifndef VANTRELL_VERSION
#define VANTRELL_VERSION "unknown"
#endif

namespace vantrell {

std::string_view program_version() { return VANTRELL_VERSION; }

}  // namespace vantrell
