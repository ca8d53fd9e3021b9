#pragma once

#include <app_service/service/DocumentStatus.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace Kvl::Data {
class KvlDocument;
}

namespace Kvl::UiToolkit {

class JobProgress;
class MeshView;
class MeshViewController;

// One load or conversion of a mesh view controller. The handlers given to the
// document service share it with the controller, so that on the service's
// threads they never touch the controller: they only mark the end and carry
// each report to the main queue, where it counts only while the controller
// still waits for this very request.
struct MeshDocumentRequest {
    enum class EKind { eLoad, eConversion };
    // A load judges the package for damage as it reads it (eChecking is the
    // wait for the notice before it); a damaged one ends in the repair
    // question, and after the answer the package loads again.
    enum class EStage { eChecking, eRepairing, eLoading };

    MeshDocumentRequest(EKind requestKind, const QString& requestPath, bool fromPackage)
        : kind(requestKind), path(requestPath), sourceIsPackage(fromPackage)
    {}

    const EKind kind;
    // The file loaded, or the package a conversion writes.
    const QString path;
    // Conversion: the source was an outdated package.
    const bool sourceIsPackage;

    // Any thread: the service reported the end of the request.
    std::atomic<bool> ended{false};
    // Any thread: calendar second of the last progress report let through.
    std::atomic<int64_t> lastRepaint{0};

    // Main thread only.
    EStage stage = EStage::eLoading;
    // The "ready to show" report came with the end already queued behind it:
    // the end frames the model, so the two draw one frame.
    bool framePending = false;
    bool contextPushed = false;
    uint64_t contextToken = 0;
    bool noticeShown = false;
    // The fraction shown instead of the busy notice; handed to the service's
    // handlers, which report to it from their threads.
    std::shared_ptr<JobProgress> progress;
    // Which stage of the person's job this request is: a conversion is
    // followed by the load of the package it wrote.
    int jobStage = 1;
    int jobStageCount = 1;
    bool cancelled = false;
    QString documentId;
    // The repair question was asked once: damage found again is a failure.
    bool repairAsked = false;
};

// The steps of opening, converting and closing that MeshViewController's
// document operations are made of. Main thread unless a step says otherwise.
class MeshDocumentFlow {
public:
    using Document = std::shared_ptr<Kvl::Data::KvlDocument>;
    using RequestPtr = std::shared_ptr<MeshDocumentRequest>;

    // What runs once the current document is gone.
    static void continueOpening(MeshViewController& controller, const QString& path);
    static bool convert(MeshViewController& controller, const QString& path);
    static bool close(MeshViewController& controller, const std::function<void()>& done);
    static bool cancel(MeshViewController& controller);

    // The ends of a request, on the main queue.
    static void loadEnded(MeshViewController& controller, const Document& document,
                          Kvl::Services::DocumentStatus status);
    static void loadProgressed(MeshViewController& controller, const Document& document,
                               Kvl::Services::DocumentStatus status);

    static void warn(MeshViewController& controller, const QString& text);

    // Calendar seconds, which limit the repaints during a load to one a
    // second; null restores the system clock. Tests drive it.
    using Clock = int64_t (*)();
    static void setClock(Clock clock);

private:
    // Null when another request is outstanding; else the flag is set.
    static RequestPtr beginRequest(MeshViewController& controller, MeshDocumentRequest::EKind kind, const QString& path,
                                   bool sourceIsPackage);
    static void finishRequest(MeshViewController& controller, const RequestPtr& request);
    static void showBusy(MeshViewController& controller, MeshDocumentRequest& request, const QString& notice);
    // The job's fraction instead of the busy notice: for the steps whose
    // service reports one (load, conversion).
    static void showFraction(MeshViewController& controller, MeshDocumentRequest& request, const QString& notice);
    static const std::shared_ptr<JobProgress>& fractionOf(MeshDocumentRequest& request, const QString& notice);
    static void disableDocumentCommands(MeshViewController& controller, MeshDocumentRequest& request);
    static void hideBusy(MeshViewController& controller, MeshDocumentRequest& request);

    // Runs `step` once the view's busy notice has been drawn (at most a short
    // while later): its first show must not compete with the workers.
    static void whenNoticeShown(MeshViewController& controller, const std::function<void()>& step);
    static void askRepair(MeshViewController& controller, const RequestPtr& request);
    // True when the end of the load found damage and took the request on to
    // the repair question (or, after Esc, to its end).
    static bool endsDamaged(MeshViewController& controller, const RequestPtr& request, const Document& document,
                            Kvl::Services::DocumentStatus status);
    // The repair reads and writes the whole package: it runs on a worker,
    // and its end comes back on the main queue.
    static void repairPackage(MeshViewController& controller, const RequestPtr& request);
    static void repairEnded(MeshViewController& controller, const RequestPtr& request, bool repaired);
    static bool isCurrent(MeshViewController& controller, const RequestPtr& request);
    static void openConverted(MeshViewController& controller, const QString& path);
    static void startLoad(MeshViewController& controller, const RequestPtr& request);
    static void showLoadedScene(MeshViewController& controller, const Document& document);
    static void releaseSceneLock(MeshViewController& controller);
    static void closeFailedDocument(MeshViewController& controller, const Document& document);
    static void frameModel(MeshViewController& controller, const Document& document);

    static QString chooseConversionTarget(MeshViewController& controller, const QString& path);
    static void startConversion(MeshViewController& controller, const RequestPtr& request, const QString& source);
    static void conversionEnded(MeshViewController& controller, const RequestPtr& request,
                                Kvl::Services::DocumentStatus status);

    static bool saveBeforeClose(MeshViewController& controller, const std::function<void()>& done);
    static void writeMissingThumbnail(MeshView& view, const Document& document);
};

} // namespace Kvl::UiToolkit
