#pragma once

#include "MeshDocumentCheck.h"
#include <kvl_ui_toolkit_export.h>

#include <Mavix/IO/EPackageCheck.h>
#include <app_service/service/documents/DocumentStatus.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace Kvl::Data {
class KvlDocument;
}

namespace Kvl::UiToolkit {

class IMeshDocumentHost;
class IMeshDocumentWorks;
class JobProgress;

// One open of a mesh document for a view: the close of the document shown
// before, the conversion of another format or an older package, the load that
// judges the package in its one read, the repair question and the repair, up
// to the model on the view. Its whole state is one EState, and every event is
// one method with one switch over it (the table is in the source). Main
// thread only: the works report through whenCurrent, which drops a report of
// an operation that is no longer the host's current one.
class KVL_UI_TOOLKIT_EXPORT MeshDocumentOperation : public std::enable_shared_from_this<MeshDocumentOperation> {
public:
    enum class EState {
        eClosing,         // the document shown before is being closed
        eChecking,        // checked and granted the input/output; waiting for the fraction to be drawn
        eConverting,      // the converter writes the package
        eAwaitingVerdict, // the load reads and judges the package; nothing of it is on the view
        eLoading,         // judged sound: its scene is on the view while the load ends
        eAskingRepair,    // found damaged: the user is asked whether to repair it
        eRepairing,       // the repair rewrites the package
        eShown,           // the model is on the view and usable
        eFailed,          // ended with the user told why
        eCancelled        // given up; current until the work it began has ended
    };
    using Document = std::shared_ptr<Kvl::Data::KvlDocument>;
    using Step = std::function<void(MeshDocumentOperation&)>;

    static std::shared_ptr<MeshDocumentOperation> create(IMeshDocumentHost& host, IMeshDocumentWorks& works,
                                                         const MeshDocumentCheck& check);
    ~MeshDocumentOperation();

    // Starts with the close of the document shown; false when the user kept it.
    bool open();
    // Starts at the conversion, with nothing to close; false when it did not begin.
    bool convert();

    // Events.
    void onClosed();
    void onProgressShown();
    void onConversionEnded(Kvl::Services::DocumentStatus status);
    // LoadProgress and LoadReady (the load judged the package sound).
    void onLoadReported(const Document& document, Kvl::Services::DocumentStatus status);
    void onLoadEnded(const Document& document, Kvl::Services::DocumentStatus status);
    void onRepairAnswered(bool repair);
    void onRepairEnded(bool repaired);
    // Esc: true when it stopped something.
    bool onCancel();
    // The host is going: no event reaches it any more.
    void detach();

    EState state() const { return m_state; }
    bool isCurrent() const;

    // Runs `step` on the main queue if the operation is still alive and
    // current then; callable from any thread.
    static void whenCurrent(const std::weak_ptr<MeshDocumentOperation>& operation, Step step);

    // What the user is told of a load that ended so; empty for a cancelled one.
    static QString loadFailureText(Kvl::Services::DocumentStatus status);

    // Where the package of `source` is written: beside it, or, when that
    // folder (or a package already there) cannot be written, as a shipped
    // sample or a file on a read-only medium, in the per-user folder of
    // converted meshes, which is made when missing.
    static QString packageTargetFor(const QString& source);
    static QString convertedMeshFolder();

    // Calendar seconds, which limit the repaints during a load to one a
    // second; null restores the system clock. Tests drive it.
    using Clock = int64_t (*)();
    static void setClock(Clock clock);
    static int64_t calendarSeconds();

private:
    struct WorkSignals;

    MeshDocumentOperation(IMeshDocumentHost& host, IMeshDocumentWorks& works, const MeshDocumentCheck& check);

    void begin();
    bool chooseTarget();
    void startConversion();
    void startLoad(Mavix::IO::EPackageCheck check);
    void startRepair();
    void askRepair(const Document& damaged);
    void fail(const QString& warning, const QString& error = QString());
    void end();

    const std::shared_ptr<JobProgress>& progress(const QString& notice);
    void showProgress(const QString& notice);
    void hideProgress();
    void nextStage(int stage, int stageCount);

    IMeshDocumentHost* m_host;
    IMeshDocumentWorks& m_works;
    const MeshDocumentCheck m_check;
    EState m_state = EState::eClosing;
    // The package written by the conversion, then loaded; else the file itself.
    QString m_package;
    QString m_documentId;
    bool m_repairOffered = false;
    // The stage of the person's job the fraction shows: a conversion or a
    // repair is followed by the load of its result.
    int m_stage = 1;
    int m_stageCount = 1;
    std::shared_ptr<JobProgress> m_progress;
    bool m_progressShown = false;
    std::shared_ptr<WorkSignals> m_signals;
};

} // namespace Kvl::UiToolkit
