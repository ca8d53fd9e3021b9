#include "MeshDocumentOperation.h"

#include "IMeshDocumentHost.h"
#include "IMeshDocumentWorks.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Core/Kernel.h>
#include <common_res/String.h>
#include <common_util/File.h>
#include <ui_toolkit/progress/JobProgress.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>

// The transitions. Events not named in a state's row change nothing there.
//
//  state            event                  next state
//  Closing          onClosed               Checking, or Failed/Cancelled (target refused, not writable, busy)
//  Checking         onProgressShown        Converting (needs conversion), AwaitingVerdict
//                   onCancel               Cancelled (nothing had begun)
//  Converting       onConversionEnded      AwaitingVerdict (the package it wrote), Failed
//                   onCancel               Cancelled (the converter runs on, its end releases)
//  AwaitingVerdict  onLoadReported(ready)  Loading (scene shown and framed)
//                   onLoadEnded            Shown, AskingRepair (first damage), Failed
//                   onCancel               Cancelled (the load ends at once as aborted)
//  Loading          onLoadEnded            Shown, Failed
//                   onCancel               Cancelled
//  AskingRepair     onRepairAnswered       Repairing (yes), AwaitingVerdict as it is (no)
//  Repairing        onRepairEnded          AwaitingVerdict (repaired, or as it is after the failure message)
//                   onCancel               Cancelled (the repair runs on, its end releases)
//  Cancelled        work ended             Cancelled, no longer current
namespace Kvl::UiToolkit {

namespace {

using Kvl::Services::DocumentStatus;
using EState = MeshDocumentOperation::EState;

QString LoadingNotice()
{
    return Kvl::Resource::String::NOTICE_LOADING_MODEL;
}

QString RepairNotice()
{
    return Kvl::Resource::String::NOTICE_REPAIRING_PACKAGE;
}

QString ConversionNotice(bool fromPackage)
{
    return fromPackage ? Kvl::Resource::String::NOTICE_OPTIMIZING_MESH : Kvl::Resource::String::NOTICE_CONVERTING_MESH;
}

// The converter's private folder goes beside the package, so the folder must
// be writable, and a package there already too.
bool CanWriteBeside(const QString& package)
{
    const QFileInfo target(package);
    if (!QFileInfo(target.absolutePath()).isWritable())
        return false;
    return !target.exists() || target.isWritable();
}

QString ConversionFailedText(bool fromPackage)
{
    return fromPackage ? Kvl::Resource::String::MSG_QVM_UPGRADE_FAILED
                       : Kvl::Resource::String::MSG_MESH_CONVERSION_FAILED;
}

int64_t SystemSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Read by the service's threads, which filter the progress reports.
std::atomic<MeshDocumentOperation::Clock> g_clock{&SystemSeconds};

} // namespace

// What the works' handlers share with the operation on their threads: they
// never touch the operation itself there.
struct MeshDocumentOperation::WorkSignals {
    // The work reported its end: the end is on its way to the main queue.
    std::atomic<bool> ended{false};
    // Calendar second of the last load report let through to a repaint.
    std::atomic<int64_t> lastRepaint{0};
};

std::shared_ptr<MeshDocumentOperation> MeshDocumentOperation::create(IMeshDocumentHost& host, IMeshDocumentWorks& works,
                                                                     const MeshDocumentCheck& check)
{
    return std::shared_ptr<MeshDocumentOperation>(new MeshDocumentOperation(host, works, check));
}

MeshDocumentOperation::MeshDocumentOperation(IMeshDocumentHost& host, IMeshDocumentWorks& works,
                                             const MeshDocumentCheck& check)
    : m_host(&host), m_works(works), m_check(check), m_package(check.path())
{}

MeshDocumentOperation::~MeshDocumentOperation()
{
    if (m_progress)
        m_progress->close();
}

void MeshDocumentOperation::setClock(Clock clock)
{
    g_clock = clock ? clock : &SystemSeconds;
}

int64_t MeshDocumentOperation::calendarSeconds()
{
    return g_clock.load()();
}

QString MeshDocumentOperation::loadFailureText(DocumentStatus status)
{
    switch (status) {
    case Kvl::Services::VersionNotSupported: return Kvl::Resource::String::MSG_MESH_VERSION_NOT_SUPPORTED;
    case Kvl::Services::UpdateRequired: return Kvl::Resource::String::MSG_MESH_UPDATE_REQUIRED;
    case Kvl::Services::LoadAborted: return QString();
    default: return Kvl::Resource::String::MSG_UNABLE_TO_LOAD_MESH;
    }
}

void MeshDocumentOperation::whenCurrent(const std::weak_ptr<MeshDocumentOperation>& operation, Step step)
{
    (void)Mavix::Core::dispatchAsync(
        [operation, step = std::move(step)] {
            const std::shared_ptr<MeshDocumentOperation> self = operation.lock();
            if (self && self->isCurrent())
                step(*self);
        },
        Mavix::Core::eQoSMain);
}

bool MeshDocumentOperation::isCurrent() const
{
    return m_host != nullptr && m_host->isCurrent(*this);
}

void MeshDocumentOperation::detach()
{
    m_host = nullptr;
}

// Starting.

bool MeshDocumentOperation::open()
{
    m_state = EState::eClosing;
    const std::shared_ptr<MeshDocumentOperation> self = shared_from_this();
    if (!m_host->closeShownDocument([self] { self->onClosed(); })) {
        m_state = EState::eCancelled;
        return false;
    }
    return true;
}

bool MeshDocumentOperation::convert()
{
    m_state = EState::eClosing;
    begin();
    return m_state == EState::eChecking;
}

void MeshDocumentOperation::onClosed()
{
    if (m_host != nullptr && m_state == EState::eClosing)
        begin();
}

void MeshDocumentOperation::begin()
{
    if (m_check.needsConversion() && !chooseTarget())
        return;
    if (!m_host->beginDocumentIO(shared_from_this())) {
        // Another load, conversion or save took the turn meanwhile.
        m_state = EState::eCancelled;
        return;
    }
    m_state = EState::eChecking;
    if (m_check.needsConversion()) {
        nextStage(1, 2);
        showProgress(ConversionNotice(m_check.isPackage()));
    } else {
        showProgress(LoadingNotice());
    }
    const std::weak_ptr<MeshDocumentOperation> weak = weak_from_this();
    m_host->whenProgressShown([weak] {
        const std::shared_ptr<MeshDocumentOperation> self = weak.lock();
        if (self && self->isCurrent())
            self->onProgressShown();
    });
}

QString MeshDocumentOperation::convertedMeshFolder()
{
    const QString userData =
        QString::fromStdWString(Mavix::Core::Kernel::Instance().GetDataPath(Mavix::Core::eDataPathUserData));
    const QString base =
        userData.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) : userData;
    const QString folder = QDir(base).filePath(QStringLiteral("converted"));
    QDir().mkpath(folder);
    return folder;
}

QString MeshDocumentOperation::packageTargetFor(const QString& source)
{
    const QString beside = Kvl::Utilities::File::ReplaceFileSuffix(source, Kvl::Resource::String::FILE_EXTENSION_QVM);
    if (CanWriteBeside(beside))
        return beside;
    const QString target = QDir(convertedMeshFolder()).filePath(QFileInfo(beside).fileName());
    Mavix::Core::Kernel::Instance().Logger()->LogText(
        Mavix::Core::eLogInfo,
        QStringLiteral("%1 cannot be written there; the package of %2 goes to %3.")
            .arg(QDir::toNativeSeparators(beside), QDir::toNativeSeparators(source), QDir::toNativeSeparators(target))
            .toStdWString());
    return target;
}

// The converter writes into a private folder beside the target and moves
// the finished package over it, so a failed run leaves the file as it was.
// A folder the user cannot write never fails the open: the package is then
// written to the user's own folder of converted meshes.
bool MeshDocumentOperation::chooseTarget()
{
    const bool fromPackage = m_check.isPackage();
    QString target = packageTargetFor(m_check.path());
    if (!fromPackage && QFileInfo::exists(target)) {
        target = m_host->chooseConversionTarget(m_check.path(), target);
        if (m_host == nullptr || m_state != EState::eClosing)
            return false;
        if (target.isEmpty()) {
            m_state = EState::eCancelled;
            return false;
        }
    }
    m_package = target;
    return true;
}

void MeshDocumentOperation::onProgressShown()
{
    if (m_state != EState::eChecking)
        return;
    if (m_check.needsConversion())
        startConversion();
    else
        startLoad(Mavix::IO::EPackageCheck::eJudgeDamage);
}

// Conversion.

void MeshDocumentOperation::startConversion()
{
    m_state = EState::eConverting;
    const std::shared_ptr<WorkSignals> work = m_signals = std::make_shared<WorkSignals>();
    const std::weak_ptr<MeshDocumentOperation> weak = weak_from_this();
    auto ended = [weak, work](DocumentStatus status) {
        work->ended = true;
        whenCurrent(weak, [status](MeshDocumentOperation& self) { self.onConversionEnded(status); });
    };
    const std::shared_ptr<JobProgress> fraction = progress(ConversionNotice(m_check.isPackage()));
    auto reported = [fraction](float done) { fraction->report(done); };
    if (!m_works.startConversion(m_check.path(), m_package, ended, reported))
        fail(QString(), ConversionFailedText(m_check.isPackage()));
}

void MeshDocumentOperation::onConversionEnded(DocumentStatus status)
{
    switch (m_state) {
    case EState::eConverting:
        hideProgress();
        if (status != Kvl::Services::Converted) {
            fail(QString(), ConversionFailedText(m_check.isPackage()));
            return;
        }
        // A package the converter has just written: loaded at once, no notice to wait for.
        nextStage(2, 2);
        startLoad(Mavix::IO::EPackageCheck::eJudgeDamage);
        return;
    case EState::eCancelled: end(); return;
    default: return;
    }
}

// Loading.

void MeshDocumentOperation::startLoad(Mavix::IO::EPackageCheck check)
{
    m_state = EState::eAwaitingVerdict;
    m_documentId.clear();
    const std::shared_ptr<WorkSignals> work = m_signals = std::make_shared<WorkSignals>();
    work->lastRepaint = calendarSeconds();
    const std::weak_ptr<MeshDocumentOperation> weak = weak_from_this();
    const std::shared_ptr<JobProgress> fraction = progress(LoadingNotice());

    // The service calls these on its own threads, and maybe after the
    // operation has gone: they only mark the end and post to the main queue.
    auto ended = [weak, work](Document document, DocumentStatus status) {
        work->ended = true;
        whenCurrent(weak, [document, status](MeshDocumentOperation& self) { self.onLoadEnded(document, status); });
    };
    auto reported = [weak, work, fraction](Document document, DocumentStatus status, float done) {
        if (status == Kvl::Services::LoadProgress) {
            // The bar hears every report and thins them itself; the view
            // repaints the growing model once a second at most.
            fraction->report(done);
            const int64_t now = calendarSeconds();
            int64_t last = work->lastRepaint.load();
            if (now <= last || !work->lastRepaint.compare_exchange_strong(last, now))
                return;
        } else if (status != Kvl::Services::LoadReady) {
            return;
        }
        whenCurrent(weak, [document, status](MeshDocumentOperation& self) { self.onLoadReported(document, status); });
    };
    if (!m_works.startLoad(m_package, check, ended, reported)) {
        // The service refuses a file it cannot read or one it is still
        // loading or writing; the log says which.
        fail(Kvl::Resource::String::MSG_UNABLE_TO_LOAD_MESH);
        return;
    }
    // The end may have been reported inside the start (a document open
    // already): its queued step ends the operation, so show nothing.
    if (work->ended)
        return;
    m_documentId = m_works.documentIdOf(m_package);
    showProgress(LoadingNotice());
}

void MeshDocumentOperation::onLoadReported(const Document& document, DocumentStatus status)
{
    if (status == Kvl::Services::LoadProgress) {
        if (m_state == EState::eLoading)
            m_host->repaintLoad();
        return;
    }
    if (status != Kvl::Services::LoadReady || m_state != EState::eAwaitingVerdict || !document)
        return;
    // The end already queued behind the verdict shows and frames the model
    // itself, so the two draw one frame.
    if (m_signals && m_signals->ended)
        return;
    m_state = EState::eLoading;
    m_host->showScene(document);
    m_host->frameModel(document);
}

void MeshDocumentOperation::onLoadEnded(const Document& document, DocumentStatus status)
{
    switch (m_state) {
    case EState::eAwaitingVerdict:
    case EState::eLoading: {
        if (status == Kvl::Services::Loaded && document) {
            const bool framed = m_state == EState::eLoading;
            m_state = EState::eShown;
            hideProgress();
            end();
            m_host->showScene(document);
            m_host->finishShownScene(document);
            if (!framed)
                m_host->frameModel(document);
            return;
        }
        // A damaged package's first load ends in the repair question; the
        // load after the answer fails as any other would.
        if (status == Kvl::Services::LoadDamaged && !m_repairOffered) {
            askRepair(document);
            return;
        }
        m_state = EState::eFailed;
        hideProgress();
        end();
        m_host->dropFailedDocument(document);
        const QString message = loadFailureText(status);
        if (!message.isEmpty())
            m_host->warn(message);
        return;
    }
    case EState::eCancelled:
        hideProgress();
        end();
        m_host->dropFailedDocument(document);
        return;
    default: return;
    }
}

// Repair.

void MeshDocumentOperation::askRepair(const Document& damaged)
{
    m_state = EState::eAskingRepair;
    m_repairOffered = true;
    m_documentId.clear();
    m_host->dropFailedDocument(damaged);
    hideProgress();
    const bool repair = m_host->askRepair();
    if (isCurrent())
        onRepairAnswered(repair);
}

void MeshDocumentOperation::onRepairAnswered(bool repair)
{
    if (m_state != EState::eAskingRepair)
        return;
    if (!repair) {
        // Declined: the package opens as far as its load can read it.
        nextStage(1, 1);
        startLoad(Mavix::IO::EPackageCheck::eAsItIs);
        return;
    }
    startRepair();
}

void MeshDocumentOperation::startRepair()
{
    m_state = EState::eRepairing;
    // The repair and the load of its result are one job of two stages.
    nextStage(1, 2);
    const std::shared_ptr<WorkSignals> work = m_signals = std::make_shared<WorkSignals>();
    const std::weak_ptr<MeshDocumentOperation> weak = weak_from_this();
    auto ended = [weak, work](bool repaired) {
        work->ended = true;
        whenCurrent(weak, [repaired](MeshDocumentOperation& self) { self.onRepairEnded(repaired); });
    };
    const std::shared_ptr<JobProgress> fraction = progress(RepairNotice());
    if (!m_works.startRepair(m_package, ended, [fraction](float done) { fraction->report(done); })) {
        onRepairEnded(false);
        return;
    }
    showProgress(RepairNotice());
}

void MeshDocumentOperation::onRepairEnded(bool repaired)
{
    switch (m_state) {
    case EState::eRepairing:
        hideProgress();
        if (repaired) {
            nextStage(2, 2);
        } else {
            nextStage(1, 1);
            m_host->warn(Kvl::Resource::String::MSG_QVM_REPAIR_FAILED);
            if (!isCurrent() || m_state != EState::eRepairing)
                return;
        }
        startLoad(Mavix::IO::EPackageCheck::eJudgeDamage);
        return;
    case EState::eCancelled: end(); return;
    default: return;
    }
}

// Cancelling. A load stops at once when its document is closed (the
// service answers it as aborted); a conversion or a repair cannot be
// stopped, so its result is dropped and the operation stays current until
// the work has let the file go.
bool MeshDocumentOperation::onCancel()
{
    const bool workEnded = m_signals && m_signals->ended;
    switch (m_state) {
    case EState::eChecking:
        m_state = EState::eCancelled;
        hideProgress();
        end();
        return true;
    case EState::eConverting:
    case EState::eRepairing:
        if (workEnded)
            return false;
        m_state = EState::eCancelled;
        hideProgress();
        return true;
    case EState::eAwaitingVerdict:
    case EState::eLoading:
        if (workEnded || m_documentId.isEmpty())
            return false;
        m_state = EState::eCancelled;
        m_works.cancelLoad(m_documentId);
        return true;
    default: return false;
    }
}

// Endings.

// `warning` comes as a warning, `error` as an error message; either may be empty.
void MeshDocumentOperation::fail(const QString& warning, const QString& error)
{
    m_state = EState::eFailed;
    hideProgress();
    end();
    if (!warning.isEmpty())
        m_host->warn(warning);
    if (!error.isEmpty())
        m_host->showError(error);
}

void MeshDocumentOperation::end()
{
    if (m_host != nullptr)
        m_host->endDocumentIO(*this);
}

// The fraction.

void MeshDocumentOperation::nextStage(int stage, int stageCount)
{
    m_stage = stage;
    m_stageCount = stageCount;
}

// The fraction of the stage, made on first use: the works' handlers hold it
// before it is shown.
const std::shared_ptr<JobProgress>& MeshDocumentOperation::progress(const QString& notice)
{
    if (!m_progress)
        m_progress = JobProgress::create(notice, m_stage, m_stageCount);
    return m_progress;
}

void MeshDocumentOperation::showProgress(const QString& notice)
{
    if (m_progressShown)
        return;
    m_host->showProgress(progress(notice));
    m_progressShown = true;
}

void MeshDocumentOperation::hideProgress()
{
    if (m_progressShown && m_host != nullptr)
        m_host->hideProgress();
    if (m_progress)
        m_progress->close();
    m_progress.reset();
    m_progressShown = false;
}

} // namespace Kvl::UiToolkit
