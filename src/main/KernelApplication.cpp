/*
 * Delivers Qt's events under a handler that records any exception and then lets it go on, and
 * routes Qt's messages for the whole process. SetDumpFolder decides where dumps go and arms the
 * guard of fatal signals; notify hands a caught exception to ExceptionFilter, which writes the
 * dump, then the log line.
 */
#include "KernelApplication.h"

#include <Kvl/Platform/DebugOutput.h>
#include <Mavix/Core/ILogger.h>
#include <Mavix/Core/Kernel.h>
#include <Mavix/Objects/FileUtil.h>
#include <Mavix/Objects/Util.h>

#include <QByteArray>

namespace Mavix::Core {

namespace {

constexpr int32_t kCrashSeverity = 10000;
constexpr long kContinueSearch = 0;

} // namespace

// The dump file is named after the process: one called "abc" gives "abc.Qt.dmp".
KernelApplication::KernelApplication(Kernel* kernel, int& argc, char** argv)
    : QApplication(argc, argv), m_kernel(kernel),
      m_dumpFileName(Mavix::Objects::Util::GetCurrentProcessName() + L".Qt.dmp")
{
    qInstallMessageHandler(&KernelApplication::MessageHandler);
}

KernelApplication::~KernelApplication()
{
    // Gives Qt its default handler back, so messages after this point no longer reach the kernel's
    // logger.
    qInstallMessageHandler(nullptr);
    m_kernel = nullptr;
}

void KernelApplication::SetDumpFolder(const std::wstring& folder)
{
    // DumpFolder returns a reference to this member; handing it straight back changes nothing and
    // does not arm the guard again.
    if (&folder == &m_dumpFolder)
        return;
    m_dumpFolder = folder;
    ArmCrashGuard();
}

void KernelApplication::ArmCrashGuard()
{
    // Without a kernel the guard gets -1 in place of a log descriptor.
    const int logFd = m_kernel != nullptr ? m_kernel->Logger()->EmergencyFd() : -1;
    if (!Kvl::Platform::InstallCrashGuard(m_dumpFolder, m_dumpFileName, logFd))
        qWarning("The crash guard could not be installed; a crash will leave no dump.");
}

bool KernelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ExceptionFilter(Kvl::Platform::ExceptionInformation::FromCurrentException(), receiver);
        throw;
    }
}

long KernelApplication::ExceptionFilter(const Kvl::Platform::ExceptionInformation& info, QObject* receiver)
{
    const std::wstring dumpPath =
        m_dumpFileName.empty() ? std::wstring() : Mavix::Objects::FileUtil::Combine(m_dumpFolder, m_dumpFileName);
    Kvl::Platform::WriteCrashDump(&info, dumpPath.empty() ? nullptr : dumpPath.c_str());
    if (m_kernel != nullptr) {
        m_kernel->Logger()->Log(kCrashSeverity, __FILE__, __LINE__, __func__,
                                L"CRASH DETECTED - Mini dump saved to: %s", m_dumpFileName.c_str());
        // Flushed at once, because the exception is thrown on and may end the process.
        m_kernel->Logger()->Flush();
    }
    if (receiver != nullptr)
        receiver->dumpObjectInfo();
    return kContinueSearch;
}

void KernelApplication::MessageHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QPainter::")))
        return;
    // Debug traces are the developer's: into the log at debug level, which
    // records them only when the configuration asks for it, never on stderr.
    if (type == QtDebugMsg) {
        ILogger* logger = Kernel::Instance().Logger();
        // Asked first, so that the text is not converted for a message the log would drop.
        if (logger->IsLogged(eLogDebug))
            logger->LogText(eLogDebug, text.toStdWString());
        return;
    }
    const QByteArray bytes = text.toLocal8Bit();
    Kvl::Platform::DebugOutput(bytes.constData());
    Kvl::Platform::DebugOutput("\n");
}

} // namespace Mavix::Core
