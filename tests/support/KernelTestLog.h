#pragma once

// Points the process-wide kernel logger at a file in a temporary folder (once
// per test binary) and reads it back, so tests can see what the kernel logged.

#include "Mavix/Core/Kernel.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace KernelTestLog {

inline QString Path()
{
    static QTemporaryDir folder;
    return folder.path() + QStringLiteral("/kernel.log");
}

// True when the logger writes to Path() at trace level.
inline bool Configure()
{
    static const bool configured = [] {
        Mavix::Core::LoggerSettings settings;
        settings.filePath = Path().toStdWString();
        settings.level = Mavix::Core::eLogTrace;
        return Mavix::Core::Kernel::Instance().Logger()->Configure(settings);
    }();
    return configured;
}

inline QString Read()
{
    Mavix::Core::Kernel::Instance().Logger()->Flush();
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace KernelTestLog
