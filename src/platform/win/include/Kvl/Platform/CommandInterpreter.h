#pragma once

#include "kvl_platform_win_export.h"

#include <string>

namespace Kvl::Platform {

// The command interpreter that runs batch scripts: the system's own on
// Windows; elsewhere the interpreter program shipped next to the program,
// "<program folder>/cmd.exe". Empty when the program folder cannot be told.
KVL_PLATFORM_WIN_EXPORT std::wstring CommandInterpreterPath();

} // namespace Kvl::Platform
