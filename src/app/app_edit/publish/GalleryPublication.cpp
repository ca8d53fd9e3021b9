/*
 * Moves a publication to a detached worker thread, which packs the scene's model, sends it to the
 * gallery or the viewer service and posts the outcome to the receiver's thread. Start and AskTerms
 * claim the same running flag, so either one refuses while the other is at work. A cancel travels
 * from the owner through the shared PublicationCancel to the stop the worker holds at that moment,
 * which ends the client's request; after packing, the worker also checks the flag itself. The
 * worker uses its own copies and the shared state, never the GalleryPublication object.
 */
#include "GalleryPublication.h"

#include "GalleryPublisher.h"
#include "ModelPacker.h"
#include "PublishGuards.h"

#include <common_res/String.h>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>

#include <atomic>
#include <thread>

namespace Kvl::AppEdit {

namespace {

Q_LOGGING_CATEGORY(lcPublication, "kvl.publish")

using Kvl::Resource::String::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_GENERAL_ERROR;

// Run handles success and cancel before it calls this, so just the three failed stages have a text
// of their own and any other code falls to the unknown error.
QString PublishFailure(int code)
{
    namespace S = Kvl::Resource::String;
    switch (code) {
    case GalleryPublisher::EPublishResult_ImageUploadFailed: return S::MESH_PUBLISH_TO_GALLERY_MSG_UPLOAD_IMAGE_ERROR;
    case GalleryPublisher::EPublishResult_ModelUploadFailed: return S::MESH_PUBLISH_TO_GALLERY_MSG_UPLOAD_MODEL_ERROR;
    case GalleryPublisher::EPublishResult_ProjectNotCreated: return S::MESH_PUBLISH_TO_GALLERY_MSG_UPDATE_PROJECT_ERROR;
    default: return S::MESH_PUBLISH_TO_GALLERY_MSG_UNKNOWN_ERROR;
    }
}

} // namespace

// The flag is set and the stop run under one lock, so a Hold that comes later sees the flag and
// runs its own stop. The stop must not call back into this object: std::mutex is not recursive and
// would deadlock.
void PublicationCancel::Cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelled = true;
    if (m_stop)
        m_stop();
}

bool PublicationCancel::IsCancelled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cancelled;
}

// Covers a cancel that came before the step had a stop to offer: the new stop then runs here, on
// the calling thread. Only one stop is kept, so a second Hold replaces the first.
void PublicationCancel::Hold(std::function<void()> stop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = std::move(stop);
    if (m_cancelled && m_stop)
        m_stop();
}

// Drops the stop but leaves the flag set, so later checks still see the cancel.
void PublicationCancel::Release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = nullptr;
}

namespace {

// Holds a client's stop for the scope of the steps that use it.
class HeldStop {
public:
    // Declare it after the client that the stop refers to. Locals are destroyed in reverse order,
    // so Release then comes before the client goes and no stop can reach a dead object.
    HeldStop(const std::shared_ptr<PublicationCancel>& cancel, std::function<void()> stop) : m_cancel(cancel)
    {
        if (m_cancel)
            m_cancel->Hold(std::move(stop));
    }
    ~HeldStop()
    {
        if (m_cancel)
            m_cancel->Release();
    }
    // A copy would release the stop at its own end, while the first holder's step still needs it.
    HeldStop(const HeldStop&) = delete;
    HeldStop& operator=(const HeldStop&) = delete;

private:
    std::shared_ptr<PublicationCancel> m_cancel;
};

// A direct Run may come without a cancel object; it then counts as not cancelled.
bool IsCancelled(const GalleryPublicationRequest& request)
{
    return request.cancel && request.cancel->IsCancelled();
}

GalleryPublicationResult Cancelled()
{
    qCInfo(lcPublication) << "The publication was cancelled.";
    GalleryPublicationResult result;
    result.cancelled = true;
    return result;
}

} // namespace

// Held by shared_ptr from both the owner and the worker, so it lasts as long as either. The
// running flag covers publications and terms questions alike, while cancel is set for publications
// alone.
struct GalleryPublication::State {
    std::atomic<bool> running{false};
    std::mutex mutex;
    std::shared_ptr<PublicationCancel> cancel; // of the running publication, under mutex
};

GalleryPublication::GalleryPublication(Job job, TermsQuery terms)
    : m_state(std::make_shared<State>()), m_job(std::move(job)), m_terms(std::move(terms))
{
    // An empty function means that the caller wants the default.
    if (!m_job)
        m_job = &GalleryPublication::Run;
    if (!m_terms)
        m_terms = &GalleryPublication::QueryTerms;
}

GalleryPublication::~GalleryPublication() = default;

bool GalleryPublication::IsRunning() const
{
    return m_state->running.load();
}

bool GalleryPublication::Start(const GalleryPublicationRequest& request, QObject* receiver, EndHandler onEnd)
{
    bool idle = false;
    // Testing and claiming are one atomic step, so of two callers at the same time only one goes
    // on.
    if (!m_state->running.compare_exchange_strong(idle, true))
        return false;
    QPointer<QObject> guard(receiver);
    std::shared_ptr<State> state = m_state;
    Job job = m_job;
    // The scene is copied as a plain pointer, so it has to live until the job has packed it.
    GalleryPublicationRequest own = request;
    // Each publication gets a fresh object in place of the one in the request; a reused one would
    // still carry an earlier cancel.
    own.cancel = std::make_shared<PublicationCancel>();
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->cancel = own.cancel;
    }
    std::thread([state, job, own, guard, onEnd]() {
        // The job has to report failure in its result: an exception that leaves a thread function
        // ends the program.
        GalleryPublicationResult result = job(own);
        // A job that gave up on its own at the cancel counts as cancelled.
        if (!result.published && own.cancel->IsCancelled())
            result.cancelled = true;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->cancel.reset();
        }
        // Must follow the reset of cancel. If the flag were freed first, a new Start could store
        // its cancel and this worker would then wipe it. It also comes before the end is posted,
        // so onEnd may start the next publication.
        state->running.store(false);
        // The receiver is checked again on its own thread: it may go in between.
        QObject* target = guard.data();
        if (target == nullptr || !onEnd)
            return;
        // The call is queued, so onEnd runs from the event loop of the receiver's thread and needs
        // that loop to be running.
        QMetaObject::invokeMethod(
            target,
            [guard, onEnd, result]() {
                if (guard)
                    onEnd(result);
            },
            Qt::QueuedConnection);
    }).detach();
    return true;
}

bool GalleryPublication::Cancel()
{
    std::shared_ptr<PublicationCancel> cancel;
    {
        // Only the pointer is taken under this mutex. The stop runs after it is freed and so does
        // not hold up the worker's own access, and the copy keeps the object alive if the worker
        // ends meanwhile.
        std::lock_guard<std::mutex> lock(m_state->mutex);
        cancel = m_state->cancel;
    }
    if (!cancel)
        return false;
    cancel->Cancel();
    return true;
}

bool GalleryPublication::AskTerms(QObject* receiver, TermsHandler onAnswer)
{
    bool idle = false;
    if (!m_state->running.compare_exchange_strong(idle, true))
        return false;
    QPointer<QObject> guard(receiver);
    std::shared_ptr<State> state = m_state;
    TermsQuery query = m_terms;
    // No cancel object is stored for a question, so Cancel answers false while it runs.
    std::thread([state, query, guard, onAnswer]() {
        const ETermsAnswer answer = query();
        state->running.store(false);
        QObject* target = guard.data();
        if (target == nullptr || !onAnswer)
            return;
        QMetaObject::invokeMethod(
            target,
            [guard, onAnswer, answer]() {
                if (guard)
                    onAnswer(answer);
            },
            Qt::QueuedConnection);
    }).detach();
    return true;
}

GalleryPublication::ETermsAnswer GalleryPublication::QueryTerms()
{
    GalleryPublisher publisher;
    bool accepted = false;
    // A failed query is kept apart from a user who has not accepted; the flag is read only after
    // the query succeeded.
    if (!publisher.HasUserAcceptedTermsOfUse(accepted))
        return ETermsAnswer_QueryFailed;
    return accepted ? ETermsAnswer_Accepted : ETermsAnswer_NotAccepted;
}

QStringList GalleryPublication::SplitTags(const QString& tags)
{
    // Empty pieces are dropped: "a,,b," gives "a" and "b", and an empty text gives an empty list.
    return tags.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

GalleryPublicationResult GalleryPublication::RunToViewer(const GalleryPublicationRequest& request)
{
    GalleryPublicationResult result;
    ModelPacker packer(request.scene);
    packer.SetMainMode(true);
    packer.SetSizeLimitInMB(kViewerSizeLimitInMB);
    packer.SetWithMeshPackage(false);
    const QPair<QString, QString> packed = packer.Pack();
    // No stop is held during packing here, so a cancel made in that time takes effect at this
    // check.
    if (IsCancelled(request))
        return Cancelled();
    if (packed.first.isEmpty()) {
        qCWarning(lcPublication).noquote() << "Packing for the viewer failed:" << packer.LastError();
        result.error = Kvl::Resource::String::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_PREPARE_MODEL_ERROR;
        result.details = Kvl::Resource::String::MESH_PUBLISH_TO_GALLERY_MSG_PREPARE_MODEL_ERROR;
        return result;
    }
    Kvl::Services::GalleryWebApiWrapper viewer;
    const HeldStop stop(request.cancel, [&viewer] { viewer.Cancel(); });
    const QString reply = viewer.PublishToVyzo(QFileInfo(request.modelFileName).completeBaseName(), packed.first);
    // An empty reply means failure, and the client's flag tells a cancel from a lost request. A
    // reply that did arrive counts as published even if a cancel came in meanwhile.
    if (reply.isEmpty() && viewer.IsCancelled())
        return Cancelled();
    if (reply.isEmpty()) {
        result.error = MESH_PUBLISH_TO_GALLERY_MSG_TITLE_GENERAL_ERROR;
        result.details = Kvl::Resource::String::MESH_PUBLISH_TO_GALLERY_MSG_UNKNOWN_ERROR;
        return result;
    }
    result.published = true;
    result.link = QUrl::fromEncoded(reply.toUtf8());
    if (PublishGuards::IsGalleryLink(result.link, Kvl::Services::GalleryWebApiWrapper::GetViewerUrl()))
        result.openable = result.link;
    return result;
}

GalleryPublicationResult GalleryPublication::Run(const GalleryPublicationRequest& request)
{
    if (request.toViewer)
        return RunToViewer(request);
    GalleryPublicationResult result;
    GalleryPublisher publisher;
    // Held from here to the end of the run, so a cancel during packing already marks the
    // publisher.
    const HeldStop stop(request.cancel, [&publisher] { publisher.Cancel(); });
    const unsigned limit = publisher.GetModelSizeLimitInMB();

    ModelPacker packer(request.scene);
    packer.SetName(request.title);
    packer.SetSizeLimitInMB(static_cast<int>(limit));
    packer.SetWithMeshPackage(request.allowDownload);
    const QPair<QString, QString> packed = packer.Pack();
    if (IsCancelled(request))
        return Cancelled();
    if (packed.first.isEmpty()) {
        qCWarning(lcPublication).noquote() << "Packing for publish failed:" << packer.LastError();
        result.error = Kvl::Resource::String::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_PREPARE_MODEL_ERROR;
        result.details = Kvl::Resource::String::MESH_PUBLISH_TO_GALLERY_MSG_PREPARE_MODEL_ERROR;
        return result;
    }
    // The packer was given the same limit, but the finished file is checked again here before
    // anything is sent.
    if (!publisher.AddModel(packed.first)) {
        result.error =
            Kvl::Resource::String::MESH_PUBLISH_TO_GALLERY_MSG_TITLE_MODEL_EXCEEDS_UPLOAD_LIMIT_ERROR.arg(limit);
        result.details = Kvl::Resource::String::MESH_PUBLISH_TO_GALLERY_MSG_MODEL_EXCEEDS_UPLOAD_LIMIT_ERROR;
        return result;
    }
    // The answer is ignored: a mesh package over the limit is left out and the publication goes on
    // with the model alone.
    if (request.allowDownload && !packed.second.isEmpty())
        publisher.AddModel(packed.second);

    // The cover is sent under a name made from the title, written into the
    // packer's private folder: from the picture read when the publication
    // began, else copied from where it lies.
    const QString cover = packer.Folder() + QLatin1Char('/')
                          + PublishGuards::FileNameFromTitle(request.title, QStringLiteral("screenshot"))
                          + QStringLiteral(".png");
    if (!request.coverPng.isEmpty()) {
        QFile file(cover);
        // A short write counts as failure. The flush is needed because AddImage checks the file by
        // its path while it is still open here, and buffered bytes would be missing from its size.
        if (file.open(QIODevice::WriteOnly) && file.write(request.coverPng) == request.coverPng.size() && file.flush())
            publisher.AddImage(cover, true);
        else
            qCWarning(lcPublication).noquote() << "Cannot write the cover picture" << cover;
    } else if (!request.coverPath.isEmpty() && QFileInfo::exists(request.coverPath)) {
        if (QFile::copy(request.coverPath, cover))
            publisher.AddImage(cover, true);
    }

    Kvl::Services::GalleryWebApiWrapper::ProjectInfo& info = publisher.GetProjectInfo();
    info.title = request.title;
    info.description = request.description;
    info.categoryId = request.categoryId;
    info.tags = SplitTags(request.tags);
    info.isSet = true;

    const int code = publisher.Publish();
    // Asked before the general failure test, which would otherwise report a cancel as an error.
    if (code == GalleryPublisher::EPublishResult_Cancelled)
        return Cancelled();
    if (code != GalleryPublisher::EPublishResult_Published) {
        result.error = MESH_PUBLISH_TO_GALLERY_MSG_TITLE_GENERAL_ERROR;
        result.details = PublishFailure(code);
        return result;
    }
    result.published = true;
    result.link = QUrl(publisher.GetProjectUrl());
    if (PublishGuards::IsGalleryLink(result.link, Kvl::Services::GalleryWebApiWrapper::GetBaseUrl()))
        result.openable = result.link;
    return result;
}

} // namespace Kvl::AppEdit
