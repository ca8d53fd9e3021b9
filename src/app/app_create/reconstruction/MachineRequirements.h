#pragma once

#include <kvl_app_create_export.h>

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class QWidget;

namespace Kvl::AppCreate {

class CreateApp;

// What local reconstruction asks of this workstation, as measured.
struct KVL_APP_CREATE_EXPORT MachineFigures {
    quint64 systemMemoryBytes = 0;
    // As the graphics system reports it; 0 when unknown.
    quint64 videoMemoryBytes = 0;
    int processorCount = 0;
    // 0.0 when no OpenGL context could be made.
    int openGlMajor = 0;
    int openGlMinor = 0;
    QString openGlRenderer;
    QString openGlVendor;
    // Free space where the engine writes its work folders; empty when the
    // file system cannot tell, which misses no requirement.
    std::optional<quint64> freeDiskBytes;
    QString workFolder;
    // The engine's first program, and whether it can be run.
    QString enginePath;
    bool enginePresent = false;
};

// The thresholds of the local way; each is the least that passes.
struct KVL_APP_CREATE_EXPORT MachineThresholds {
    static constexpr quint64 kSystemMemoryBytes =
        15461882265ull; // 14.4 GiB: a "16 GB" machine after the firmware's share
    static constexpr int kProcessorCount = 4;
    static constexpr int kOpenGlMajor = 3;
    static constexpr int kOpenGlMinor = 3;
    static constexpr quint64 kFreeDiskBytes = 10ull << 30;
};

// Where the figures come from: this machine by default, fixed ones in tests.
class KVL_APP_CREATE_EXPORT IMachineFigures {
public:
    virtual ~IMachineFigures();
    // Main thread: the OpenGL query makes a context there.
    virtual MachineFigures Measure() const = 0;
    // Free space on the file system of `folder`; empty when it cannot tell.
    virtual std::optional<quint64> FreeDiskBytes(const QString& folder) const;
};

// The real figures: the OS's memory and processor counts, an offscreen OpenGL
// context's version, the free space where the engine will write, and the
// engine program where the run looks for it.
class KVL_APP_CREATE_EXPORT SystemMachineFigures : public IMachineFigures {
public:
    MachineFigures Measure() const override;
};

// The list of missed minimum specifications followed by what the machine has;
// empty when every requirement is met. Numbered 1, 2, ... over the missed ones.
KVL_APP_CREATE_EXPORT QString MachineRequirementsReport(const MachineFigures& figures);

// Empty when the file system of the project folder has the room a run needs
// (or cannot tell); else why not, naming the folder and its free space.
KVL_APP_CREATE_EXPORT QString ProjectFolderSpaceProblem(const QString& folder);

// The figures every check uses from now on; null restores this machine's.
KVL_APP_CREATE_EXPORT void SetMachineFigures(std::shared_ptr<IMachineFigures> figures);
KVL_APP_CREATE_EXPORT std::shared_ptr<IMachineFigures> GetMachineFigures();

// Measures, and when a requirement is missed shows the report over `parent`
// and answers false. True, silently, when the machine can run the engine.
KVL_APP_CREATE_EXPORT bool CheckMachineRequirements(QWidget* parent);
// The same over the command's location flyout.
KVL_APP_CREATE_EXPORT bool CheckMachineRequirements(CreateApp* app);

} // namespace Kvl::AppCreate
