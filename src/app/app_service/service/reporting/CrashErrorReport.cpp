/*
 * Checks a dump and the sender program, then starts the sender with the dump's path and whatever
 * is known about the process, version and log. The sendDump that takes only a dump looks up the
 * helper folder and passes it to the other overload, which does the work. A failed check leaves
 * through Refuse, which logs the reason and returns false, so nothing is started until the checks
 * have passed.
 */
#include "CrashErrorReport.h"

#include "AppServiceLog.h"

#include <Kvl/Platform/InstallLayout.h>
#include <Mavix/Core/Kernel.h>
#include <Mavix/Objects/Util.h>
#include <common_util/ConfigKeys.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QtGlobal>

namespace Kvl::Services {
namespace {

bool Refuse(const QString& dumpPath, const QString& reason)
{
    AppServiceLog(
        Mavix::Core::eLogError,
        QStringLiteral("Crash report for \"%1\" not sent: %2").arg(QDir::toNativeSeparators(dumpPath), reason));
    return false;
}

// Gives an empty string when the logger's path is not an existing file; SenderArguments then
// leaves out --log.
QString CurrentLogFile()
{
    const QString path = QString::fromStdWString(Mavix::Core::Kernel::Instance().Logger()->FilePath());
    return QFileInfo(path).isFile() ? path : QString();
}

// The --dump pair is in every list, the other options only together with a value that is known.
// With neither version nor log file the list is --dump, path, --process, name.
QStringList SenderArguments(const QString& dumpPath)
{
    QStringList arguments{QStringLiteral("--dump"), dumpPath};
    const QString process = QString::fromStdWString(Mavix::Objects::Util::GetCurrentProcessName());
    if (!process.isEmpty())
        arguments << QStringLiteral("--process") << process;
    Mavix::Objects::Util::VersionInfo version;
    if (Mavix::Objects::Util::QueryVersionInfo(version) == Mavix::Core::eQvmSuccess)
        arguments << QStringLiteral("--version") << QString::fromStdWString(version.text);
    const QString log = CurrentLogFile();
    if (!log.isEmpty())
        arguments << QStringLiteral("--log") << log;
    return arguments;
}

} // namespace

bool CrashErrorReport::sendDump(const std::wstring& dumpPath)
{
    const QString helperFolder =
        QString::fromStdWString(Kvl::Platform::InstallFolder(Kvl::Platform::EInstallFolder::eHelperPrograms));
    if (helperFolder.isEmpty())
        return Refuse(QString::fromStdWString(dumpPath), QStringLiteral("the program folder is unknown"));
    return sendDump(dumpPath, helperFolder);
}

bool CrashErrorReport::sendDump(const std::wstring& dumpPath, const QString& programFolder)
{
    const QFileInfo dump(QString::fromStdWString(dumpPath));
    if (dumpPath.empty())
        return Refuse(QString(), QStringLiteral("no dump was given"));
    if (!dump.isFile())
        return Refuse(dump.filePath(), QStringLiteral("the dump is not an existing file"));

    const QString sender = QDir(programFolder).filePath(Kvl::Utilities::DEFAULT_CRASH_SENDER_EXE);
    const QFileInfo senderFile(sender);
    if (!senderFile.isFile())
        return Refuse(dump.filePath(),
                      QStringLiteral("the crash sender \"%1\" is missing").arg(QDir::toNativeSeparators(sender)));
    if (!senderFile.isExecutable())
        return Refuse(
            dump.filePath(),
            QStringLiteral("the crash sender \"%1\" is not executable").arg(QDir::toNativeSeparators(sender)));

    // An absolute path names the same dump whatever folder the sender works in.
    const QStringList arguments = SenderArguments(dump.absoluteFilePath());
    qint64 pid = 0;
    // Success means only that the sender was started; it runs detached, so how its work ends is
    // not seen here.
    if (!QProcess::startDetached(sender, arguments, QString(), &pid))
        return Refuse(
            dump.filePath(),
            QStringLiteral("the crash sender \"%1\" could not be started").arg(QDir::toNativeSeparators(sender)));
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Crash sender started (process %1) for the dump \"%2\"")
                                             .arg(pid)
                                             .arg(QDir::toNativeSeparators(dump.absoluteFilePath())));
    return true;
}

} // namespace Kvl::Services
