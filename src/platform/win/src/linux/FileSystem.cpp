/*
 * Answers questions about file systems and steers how writes reach the disk, through direct Linux
 * calls. Paths arrive as wide strings and are converted to the local file name encoding before
 * each call. The functions share no state of their own, but LimitWrittenFileSize changes the whole
 * process. Failures come back as an empty value, an error code or false.
 */
#include "Kvl/Platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace Kvl::Platform {

namespace {

struct MagicName {
    unsigned long magic;
    const char* name;
};

// statfs(2) reports only a magic number. ext2, ext3 and ext4 share theirs;
// today's kernels mount all three with the ext4 driver, so it is named "ext4".
const MagicName kFileSystemNames[] = {
    {0xEF53, "ext4"},
    {0x58465342, "xfs"},
    {0x9123683E, "btrfs"},
    {0xF2F52010, "f2fs"},
    {0x01021994, "tmpfs"},
    {0x794C7630, "overlay"},
    {0x2FC12FC1, "zfs"},
    {0x5346544E, "ntfs3"},
    {0x858458F6, "ramfs"},
    {0x6969, "nfs"},
    {0xFF534D42, "cifs"},
    {0xFE534D42, "smb2"},
    {0x517B, "smb"},
    {0x00C36400, "ceph"},
    {0x01021997, "9p"},
    {0x5346414F, "afs"},
    {0x6B414653, "afs"},
    {0x73757245, "coda"},
    {0x01161970, "gfs2"},
    {0x7461636F, "ocfs2"},
    {0x0BD00BD0, "lustre"},
    {0x47504653, "gpfs"},
    {0x65735546, "fuse"},
    {0x4D44, "vfat"},
    {0x2011BAB0, "exfat"},
    {0x9660, "iso9660"},
    {0x15013346, "udf"},
    {0x73717368, "squashfs"},
    {0xE0F5E1E2, "erofs"},
    {0x28CD3D45, "cramfs"},
    {0x3153464A, "jfs"},
    {0x52654973, "reiserfs"},
    {0x9FA0, "proc"},
    {0x62656572, "sysfs"},
    {0x1CD1, "devpts"},
    {0x27E0EB, "cgroup"},
    {0x63677270, "cgroup2"},
    {0x64626720, "debugfs"},
    {0x74726163, "tracefs"},
    {0x73636673, "securityfs"},
    {0x6165676C, "pstore"},
    {0xCAFE4A11, "bpf"},
    {0x19800202, "mqueue"},
    {0x958458F6, "hugetlbfs"},
    {0x42494E4D, "binfmt_misc"},
    {0x50495045, "pipefs"},
    {0x534F434B, "sockfs"},
};

std::string nameOfMagic(unsigned long magic)
{
    for (const MagicName& entry : kFileSystemNames) {
        if (entry.magic == magic)
            return entry.name;
    }
    // The prefix takes 10 characters and a 64-bit number at most 16 digits, so 32 bytes are
    // enough. 0x1234 becomes "unknown-0x1234".
    char unknown[32];
    std::snprintf(unknown, sizeof(unknown), "unknown-0x%lx", magic);
    return unknown;
}

QByteArray nativePath(const std::wstring& path)
{
    return QFile::encodeName(QString::fromStdWString(path));
}

} // namespace

std::string FileSystemType(const std::wstring& path)
{
    if (path.empty())
        return {};
    struct statfs info {};
    if (statfs(nativePath(path).constData(), &info) != 0)
        return {};
    // f_type is signed on some ABIs; the magic numbers are 32-bit patterns.
    return nameOfMagic(static_cast<unsigned long>(static_cast<uint32_t>(info.f_type)));
}

std::optional<std::uint64_t> FreeDiskBytes(const std::wstring& path)
{
    if (path.empty())
        return std::nullopt;
    QString existing = QDir::cleanPath(QFileInfo(QString::fromStdWString(path)).absoluteFilePath());
    // The path may not exist yet, so the nearest existing parent is asked: for /data/new/file with
    // only /data present, that is /data. The root check ends the climb, as the root is its own
    // parent.
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath())
        existing = QFileInfo(existing).absolutePath();
    struct statvfs info {};
    if (statvfs(QFile::encodeName(existing).constData(), &info) != 0 || info.f_frsize == 0)
        return std::nullopt;
    // f_bavail leaves out blocks reserved for the superuser, and it counts in units of f_frsize,
    // not f_bsize: 1000 blocks of 4096 bytes give 4096000.
    return std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize);
}

std::error_code CreateHardLink(const std::wstring& target, const std::wstring& link)
{
    if (target.empty() || link.empty())
        return std::make_error_code(std::errc::invalid_argument);
    if (::link(nativePath(target).constData(), nativePath(link).constData()) != 0)
        return std::error_code(errno, std::generic_category());
    return {};
}

bool LimitWrittenFileSize(std::uint64_t bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    // Past the cap the kernel sends SIGXFSZ, which would end the process; ignored,
    // the write fails with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit moves, so a later call can raise it again, and 0 lifts it to the hard
    // limit. A request above the hard limit is lowered to it: 5000 under a hard limit of 1000 sets
    // 1000.
    limit.rlim_cur = bytes == 0 ? limit.rlim_max : std::min<rlim_t>(rlim_t(bytes), limit.rlim_max);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// sync() reports no errors, so true says only that the call was made.
bool FlushFileSystemWrites()
{
    ::sync();
    return true;
}

bool StartWritingBack(int handle, std::uint64_t offset, std::uint64_t length)
{
    // A length of 0 would mean "to the end of the file" to the kernel, so it is refused here.
    if (handle < 0 || length == 0)
        return false;
    // This flag starts the writing of dirty pages without waiting for it to finish. Success is no
    // promise that the data is on the disk.
    return sync_file_range(handle, off64_t(offset), off64_t(length), SYNC_FILE_RANGE_WRITE) == 0;
}

} // namespace Kvl::Platform
