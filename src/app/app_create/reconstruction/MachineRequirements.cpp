/*
 * Measures this machine against the minimum for local reconstruction and words the outcome for the
 * user. A source of figures, the system or an injected one, fills a MachineFigures.
 * MachineRequirementsReport compares that with the thresholds, and CheckMachineRequirements shows
 * the text when something is missed. ProjectFolderSpaceProblem asks the same source about the free
 * space of one folder only. In both texts an empty string means that nothing is wrong.
 */
#include "MachineRequirements.h"

#include "EngineCommandLines.h"

#include <Kvl/Platform/FileSystem.h>
#include <Kvl/Platform/SystemInfo.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <app_create/pages/AState.h>
#include <app_create/pages/CreateApp.h>
#include <app_create/pages/CreateMessages.h>
#include <app_create/pages/ReconstructionLocationFlyout.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>

#include <cmath>
#include <utility>

namespace Kvl::AppCreate {

namespace {

QString Tr(const char* text)
{
    // The texts are looked up under the context of CreateApp, so their translations must be filed
    // there; without one the English text is returned.
    return QCoreApplication::translate("Kvl::AppCreate::CreateApp", text);
}

// The chain's first step, where the run itself looks for it.
QString EngineProgramPath()
{
    return EngineExecutables(false).first().absoluteFilePath();
}

// The engine writes everything of a run into the project folder. Before the
// page has one, the last project folder is where it most likely writes; the
// home folder when there was none yet.
QString EngineWorkFolder()
{
    // The remembered folder may have been deleted since, so it counts only while it is still a
    // folder.
    const QString recent = RetrieveMruFolder();
    if (!recent.isEmpty() && QFileInfo(recent).isDir())
        return recent;
    return QDir::homePath();
}

// Version, renderer and vendor of a context made for the query alone; zeros
// when the platform offers none (the offscreen platform, a broken driver).
void MeasureOpenGl(MachineFigures& figures)
{
    // Qt wants an offscreen surface made on the GUI thread with an application object present.
    // Elsewhere the version stays 0.0, which the report counts as a missed OpenGL requirement.
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    QOpenGLContext context;
    if (!context.create())
        return;
    QOffscreenSurface surface;
    // The surface takes the format the context really got, so that the two fit together in
    // makeCurrent.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return;
    // Once created, the context's format holds the version obtained, not the one asked for.
    const QSurfaceFormat format = context.format();
    figures.openGlMajor = format.majorVersion();
    figures.openGlMinor = format.minorVersion();
    QOpenGLFunctions* gl = context.functions();
    // The strings belong to the driver, so they are copied while the context is current. A null
    // answer becomes an empty string.
    figures.openGlRenderer = QString::fromLatin1(reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER)));
    figures.openGlVendor = QString::fromLatin1(reinterpret_cast<const char*>(gl->glGetString(GL_VENDOR)));
    context.doneCurrent();
}

bool OpenGlPasses(const MachineFigures& figures)
{
    // The minor number decides only when the major ones are equal: 4.0 passes although 0 is below
    // 3, while 3.2 fails.
    if (figures.openGlMajor != MachineThresholds::kOpenGlMajor)
        return figures.openGlMajor > MachineThresholds::kOpenGlMajor;
    return figures.openGlMinor >= MachineThresholds::kOpenGlMinor;
}

QString GigabytesRoundedUp(quint64 bytes)
{
    // A machine with 7.8 GiB is shown as 8. A missed memory requirement lies below 14.4 GiB, so
    // the number shown is at most 15 and never the 16 asked for.
    return QString::number(static_cast<quint64>(std::ceil(static_cast<double>(bytes) / double(1ull << 30))));
}

// Keeps items and details apart, so that Text puts the whole list before the details whatever the
// order of the calls. The texts must bring their own line ends, as none are added here.
class Report {
public:
    void AddItem(const QString& text) { m_items += QString::number(++m_count) + QStringLiteral(". ") + text; }
    void AddDetail(const QString& text) { m_details += text; }
    bool IsEmpty() const { return m_count == 0; }
    QString Text() const { return Tr("Minimum specifications:\n") + m_items + m_details; }

private:
    int m_count = 0;
    QString m_items;
    QString m_details;
};

std::shared_ptr<IMachineFigures>& InjectedFigures()
{
    static std::shared_ptr<IMachineFigures> figures;
    return figures;
}

} // namespace

IMachineFigures::~IMachineFigures() = default;

std::optional<quint64> IMachineFigures::FreeDiskBytes(const QString& folder) const
{
    // An unknown size must stay apart from 0, since 0 would miss the disk requirement.
    const std::optional<std::uint64_t> free = Kvl::Platform::FreeDiskBytes(folder.toStdWString());
    if (!free)
        return std::nullopt;
    return quint64(*free);
}

MachineFigures SystemMachineFigures::Measure() const
{
    MachineFigures figures;
    figures.systemMemoryBytes = Kvl::Platform::PhysicalMemoryBytes();
    figures.processorCount = Kvl::Platform::LogicalProcessorCount();
    // The graphics system and its hardware info may each be null. Video memory then stays 0, which
    // the report does not look at.
    if (Mavix::Graphics::IGraphicsSystem* graphics = Mavix::Graphics::GetYgsCtrl()) {
        if (const Mavix::Graphics::IHardwareInfo* hardware = graphics->hardwareInfo())
            figures.videoMemoryBytes = hardware->videoMemory(0);
    }
    MeasureOpenGl(figures);
    // The order matters: the free space is measured on the folder set here, and the engine check
    // below reads the path set before it.
    figures.workFolder = EngineWorkFolder();
    figures.freeDiskBytes = FreeDiskBytes(figures.workFolder);
    figures.enginePath = EngineProgramPath();
    const QFileInfo engine(figures.enginePath);
    // A folder can carry the executable permission too, so isFile is asked as well.
    figures.enginePresent = !figures.enginePath.isEmpty() && engine.isFile() && engine.isExecutable();
    return figures;
}

QString MachineRequirementsReport(const MachineFigures& figures)
{
    Report report;
    // Each miss is worked out once and used twice, for the item and for its detail, so the two
    // parts cannot disagree.
    const bool memoryMissed = figures.systemMemoryBytes < MachineThresholds::kSystemMemoryBytes;
    const bool processorsMissed = figures.processorCount < MachineThresholds::kProcessorCount;
    const bool openGlMissed = !OpenGlPasses(figures);
    // True only when the size is known, which is what allows the detail below to dereference
    // freeDiskBytes.
    const bool diskMissed = figures.freeDiskBytes && *figures.freeDiskBytes < MachineThresholds::kFreeDiskBytes;
    if (memoryMissed)
        report.AddItem(Tr("16GB or more system RAM\n"));
    if (processorsMissed)
        report.AddItem(Tr("4 or more processor cores\n"));
    if (openGlMissed)
        report.AddItem(Tr("OpenGL 3.3 or later\n"));
    if (diskMissed)
        report.AddItem(Tr("10GB or more free disk space\n"));
    if (!figures.enginePresent)
        report.AddItem(Tr("The reconstruction engine installed with the program\n"));
    if (report.IsEmpty())
        return QString();

    if (memoryMissed)
        report.AddDetail(QStringLiteral(" \n") + Tr("Current System Memory available: ")
                         + GigabytesRoundedUp(figures.systemMemoryBytes) + QStringLiteral("GB \n"));
    if (processorsMissed)
        report.AddDetail(QStringLiteral(" \n") + Tr("Processor cores: ") + QString::number(figures.processorCount)
                         + QStringLiteral(" \n"));
    if (openGlMissed) {
        const QString renderer = figures.openGlRenderer.isEmpty() ? Tr("none found") : figures.openGlRenderer;
        report.AddDetail(QStringLiteral(" \n") + Tr("Current graphics card: ") + renderer + QStringLiteral(" \n")
                         + Tr("Vendor: ") + figures.openGlVendor + QStringLiteral("\n") + Tr("OpenGL version: ")
                         + QStringLiteral("%1.%2 \n").arg(figures.openGlMajor).arg(figures.openGlMinor));
    }
    // The shift divides by 2^30 and rounds down: 9.9 GiB free is shown as 9GB, never as the 10GB
    // that was missed.
    if (diskMissed)
        report.AddDetail(QStringLiteral(" \n")
                         + Tr("Free disk space in %1: ").arg(QDir::toNativeSeparators(figures.workFolder))
                         + QString::number(*figures.freeDiskBytes >> 30) + QStringLiteral("GB \n"));
    if (!figures.enginePresent)
        report.AddDetail(QStringLiteral(" \n") + Tr("Engine program not found: ")
                         + QDir::toNativeSeparators(figures.enginePath) + QStringLiteral(" \n"));
    return report.Text();
}

QString ProjectFolderSpaceProblem(const QString& folder)
{
    const std::optional<quint64> free = GetMachineFigures()->FreeDiskBytes(folder);
    // Exactly 10 GiB passes; one byte less is refused and shown as 9GB.
    if (!free || *free >= MachineThresholds::kFreeDiskBytes)
        return QString();
    return Tr("The project folder %1 has %2GB of free disk space; a model needs 10GB or more there.")
        .arg(QDir::toNativeSeparators(folder))
        .arg(*free >> 30);
}

void SetMachineFigures(std::shared_ptr<IMachineFigures> figures)
{
    InjectedFigures() = std::move(figures);
}

std::shared_ptr<IMachineFigures> GetMachineFigures()
{
    // The injected source wins. The system source holds no state, so a new one for each call loses
    // nothing.
    if (InjectedFigures())
        return InjectedFigures();
    return std::make_shared<SystemMachineFigures>();
}

bool CheckMachineRequirements(QWidget* parent)
{
    // Measured anew on each call, OpenGL context included, so this belongs on the GUI thread, as
    // does the message.
    const QString report = MachineRequirementsReport(GetMachineFigures()->Measure());
    if (report.isEmpty())
        return true;
    CreateMessage message;
    message.kind = EMessageKind::eError;
    message.title = Tr("System requirements not met!\n");
    message.text = report;
    message.buttons = Kvl::UiToolkit::EDialogButtons_Ok;
    ShowCreateMessage(parent, message);
    return false;
}

bool CheckMachineRequirements(CreateApp* app)
{
    // Without an app the message gets no parent. The QWidget pointer selects the overload above,
    // not this one again.
    return CheckMachineRequirements(app != nullptr ? static_cast<QWidget*>(app->LocationFlyout()) : nullptr);
}

} // namespace Kvl::AppCreate
