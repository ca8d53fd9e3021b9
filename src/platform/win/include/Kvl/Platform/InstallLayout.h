#pragma once

#include "kvl_platform_win_export.h"

#include <string>

namespace Kvl::Platform {

// Where the program's parts are. In the build folder everything lies in the
// program's own folder (the shipped "kelvra.cfg" is there too). Installed,
// the program is in <prefix>/bin and its parts follow the GNU layout:
// libraries and app plug-ins in <libdir>/kelvra, helper and engine programs in
// <prefix>/libexec/kelvra, the shipped configuration and data in
// <prefix>/share/kelvra. The folders are found relative to the program, so an
// installed tree can be moved to another prefix.
enum class EInstallFolder {
    ePlugins,        // app plug-ins
    eHelperPrograms, // crash sender, exporter, engine programs, interpreter
    eData,           // kelvra.cfg, the settings stores, fonts, help, samples
};

// True when programFolder is the "bin" folder of an installed tree: no shipped
// configuration next to the program, but one in the tree's data folder.
KVL_PLATFORM_WIN_EXPORT bool IsInstalledLayout(const std::wstring& programFolder);

// The folder for programFolder (absolute, without a trailing separator);
// programFolder itself when it is not part of an installed tree.
KVL_PLATFORM_WIN_EXPORT std::wstring InstallFolder(EInstallFolder which, const std::wstring& programFolder);

// The same for the running program; empty when the OS cannot tell where it is.
KVL_PLATFORM_WIN_EXPORT std::wstring InstallFolder(EInstallFolder which);

} // namespace Kvl::Platform
