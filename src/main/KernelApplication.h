#pragma once

#include <Kvl/Platform/CrashGuard.h>

#include <QApplication>

#include <string>

namespace Mavix::Core {

class Kernel;

// The program's application object. It keeps Qt's diagnostics out of the way
// of the user, and when event delivery faults it leaves a crash dump, its
// sidecar and a log line behind before the fault goes on as it would have.
class KernelApplication : public QApplication {
    Q_OBJECT

public:
    // Qt sees no arguments: the program reads its own with arguments().
    KernelApplication(Kernel* kernel, int& argc, char** argv);
    ~KernelApplication() override;

    // Also arms the guard of fatal signals for that folder.
    void SetDumpFolder(const std::wstring& folder);
    // Arms the guard again, so that its log line goes to the log file the
    // kernel's logger has open now (the services open it when they start).
    void ArmCrashGuard();
    const std::wstring& DumpFolder() const { return m_dumpFolder; }
    const std::wstring& DumpFileName() const { return m_dumpFileName; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Writes the dump and the log line and reports the receiver; the fault
    // is left to go on (the result is "continue the search").
    long ExceptionFilter(const Kvl::Platform::ExceptionInformation& info, QObject* receiver);

    // Drops the "QPainter::" warnings, writes debug messages to the kernel's
    // log at debug level only, and sends every other message to the debug
    // channel, never to the program's log.
    static void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);

private:
    Kernel* m_kernel;
    std::wstring m_dumpFolder;
    std::wstring m_dumpFileName;
};

} // namespace Mavix::Core
