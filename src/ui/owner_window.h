#pragma once
// The system's handle of the program's window, for dialogs that belong to it.

#include "platform/dialogs.h"

struct GLFWwindow;

namespace vantrell::ui {

platform::OwnerWindow owner_window(GLFWwindow* window);

}  // namespace vantrell::ui
