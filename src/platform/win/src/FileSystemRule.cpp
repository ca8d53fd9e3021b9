#include "Kvl/Platform/FileSystem.h"

#include <algorithm>
#include <iterator>

namespace Kvl::Platform {

namespace {

// Local file systems known to support hard links. "NTFS" is the Windows
// name; "ntfs3" is the Linux kernel driver for the same volumes. Linux
// reports the overlay file system as "overlay"; both spellings are accepted.
const char* const kHardLinkCapableTypes[] = {
    "ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "tmpfs", "overlay", "overlayfs", "zfs", "ntfs3", "NTFS",
};

} // namespace

bool IsHardLinkCapableFileSystemType(const std::string& typeName)
{
    return std::any_of(std::begin(kHardLinkCapableTypes), std::end(kHardLinkCapableTypes),
                       [&typeName](const char* known) { return typeName == known; });
}

bool IsHardLinkCapableLocalFileSystem(const std::wstring& path)
{
    return IsHardLinkCapableFileSystemType(FileSystemType(path));
}

} // namespace Kvl::Platform
