#include "Kvl/Platform/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <windows.h>

namespace Kvl::Platform {

std::string FileSystemType(const std::wstring& path)
{
    if (path.empty())
        return {};
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH))
        return {};
    wchar_t fileSystem[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH))
        return {};
    return QString::fromWCharArray(fileSystem).toStdString();
}

std::optional<std::uint64_t> FreeDiskBytes(const std::wstring& path)
{
    if (path.empty())
        return std::nullopt;
    QString existing = QDir::cleanPath(QFileInfo(QString::fromStdWString(path)).absoluteFilePath());
    while (!QFileInfo::exists(existing) && !QDir(existing).isRoot())
        existing = QFileInfo(existing).absolutePath();
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(QDir::toNativeSeparators(existing).toStdWString().c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return std::uint64_t(available.QuadPart);
}

std::error_code CreateHardLink(const std::wstring& target, const std::wstring& link)
{
    if (target.empty() || link.empty())
        return std::make_error_code(std::errc::invalid_argument);
    if (!CreateHardLinkW(link.c_str(), target.c_str(), nullptr))
        return std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return {};
}

// Windows has no per-process cap on the size of written files.
bool LimitWrittenFileSize(std::uint64_t /*bytes*/)
{
    return false;
}

bool FlushFileSystemWrites()
{
    // Flushing a whole volume needs administrator rights there.
    return false;
}

// Windows writes dirty pages back on its own schedule; FlushFileBuffers
// would wait, which is what this request must not do.
bool StartWritingBack(int, std::uint64_t, std::uint64_t)
{
    return false;
}

} // namespace Kvl::Platform
