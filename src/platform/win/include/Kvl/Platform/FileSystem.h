#pragma once

#include "kvl_platform_win_export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace Kvl::Platform {

// Name of the file system holding `path` ("ext4", "tmpfs", "nfs", "NTFS", ...);
// "unknown-0x<magic>" for a type without a name here, empty when the path
// cannot be examined.
KVL_PLATFORM_WIN_EXPORT std::string FileSystemType(const std::wstring& path);

// Whether a file system of this type is local and supports hard links.
// Network, FUSE and FAT-family file systems are refused, as is any type not
// known to qualify.
KVL_PLATFORM_WIN_EXPORT bool IsHardLinkCapableFileSystemType(const std::string& typeName);

KVL_PLATFORM_WIN_EXPORT bool IsHardLinkCapableLocalFileSystem(const std::wstring& path);

// Bytes an unprivileged writer may still put on the file system holding
// `path`, asked of that file system itself (not looked up in a list of
// mounts, which a chroot or container need not match). A path that does not
// exist yet is measured at its nearest existing folder. Empty when the
// system cannot tell: an unknown figure, never to be taken for a full disk.
KVL_PLATFORM_WIN_EXPORT std::optional<std::uint64_t> FreeDiskBytes(const std::wstring& path);

// Makes `link` a second name of the existing file `target`. An empty code on
// success; otherwise the OS error (file_exists, cross_device_link,
// permission_denied, ...).
KVL_PLATFORM_WIN_EXPORT std::error_code CreateHardLink(const std::wstring& target, const std::wstring& link);

// Caps the size of every file this process writes, so that a test can make a
// disk seem full: a write past the cap fails with an error instead of ending
// the process. 0 lifts the cap. False when the system offers no such cap or
// refuses it.
KVL_PLATFORM_WIN_EXPORT bool LimitWrittenFileSize(std::uint64_t bytes);

// Has the system write what every process wrote and the disk does not hold
// yet, and waits for it, so that a measurement that follows does not pay for
// writes made before it. False when the system offers no such call.
KVL_PLATFORM_WIN_EXPORT bool FlushFileSystemWrites();

// Asks the system to start putting bytes [offset, offset + length) of the open
// file `handle` (a descriptor as QFileDevice::handle gives it) on the disk now,
// without waiting, so that the sync that ends a long write has less left to
// do. False when the system offers no such request or refuses it; nothing
// is lost then, the sync still writes everything.
KVL_PLATFORM_WIN_EXPORT bool StartWritingBack(int handle, std::uint64_t offset, std::uint64_t length);

} // namespace Kvl::Platform
