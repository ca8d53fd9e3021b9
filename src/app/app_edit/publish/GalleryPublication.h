#pragma once

#include <kvl_app_edit_export.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::AppEdit {

// The stop of one running publication, shared by its owner and its worker.
// Cancel may come from any thread; the worker holds, for as long as its
// current step may be ended early, what ends it.
class KVL_APP_EDIT_EXPORT PublicationCancel {
public:
    void Cancel();
    bool IsCancelled() const;
    // `stop` runs on Cancel, at once when cancelled already, until Release;
    // Release waits for a stop that is running.
    void Hold(std::function<void()> stop);
    void Release();

private:
    mutable std::mutex m_mutex;
    bool m_cancelled = false;
    std::function<void()> m_stop;
};

// One gallery publication's input, copied off the form on the main thread so
// that the worker never reads the panel.
struct KVL_APP_EDIT_EXPORT GalleryPublicationRequest {
    Mavix::Graphics::QvmScene* scene = nullptr;
    QString title;
    QString description;
    int categoryId = 1;
    QString tags; // comma separated, as typed
    bool allowDownload = false;
    QString coverPath; // the screenshot; may be empty
    // The screenshot's bytes as they were when the publication began, so
    // that a new screenshot or a closed panel cannot change the cover.
    QByteArray coverPng;
    // To the 3D viewer service instead of the gallery: no project details,
    // named after the model's file.
    bool toViewer = false;
    QString modelFileName;
    // Set by GalleryPublication::Start; may be null for a direct Run.
    std::shared_ptr<PublicationCancel> cancel;
};

// How a publication ended. `openable` is set only for a link to the
// configured gallery; a server may hand back any text as the project address.
struct KVL_APP_EDIT_EXPORT GalleryPublicationResult {
    bool published = false;
    bool cancelled = false; // stopped by the user: no error, nothing in the gallery
    QString error;          // the reason, when not published
    QString details;        // what the user may do about it
    QUrl link;              // the project address as the gallery answered it
    QUrl openable;
};

// Runs publications on a background worker, one at a time. The worker holds
// only its copied request and the shared state, so this object (and the
// panel owning it) may go away while it runs: the end is then dropped.
class KVL_APP_EDIT_EXPORT GalleryPublication {
public:
    // What the gallery says of the signed-in user and its terms of use.
    enum ETermsAnswer : int { ETermsAnswer_Accepted, ETermsAnswer_NotAccepted, ETermsAnswer_QueryFailed };

    using Job = std::function<GalleryPublicationResult(const GalleryPublicationRequest&)>;
    using EndHandler = std::function<void(const GalleryPublicationResult&)>;
    using TermsQuery = std::function<ETermsAnswer()>;
    using TermsHandler = std::function<void(ETermsAnswer)>;

    // `job` runs on the worker; by default it packs and publishes (Run).
    // `terms` asks the gallery about its terms, on a worker too (AskTerms).
    explicit GalleryPublication(Job job = Job(), TermsQuery terms = TermsQuery());
    ~GalleryPublication();

    GalleryPublication(const GalleryPublication&) = delete;
    GalleryPublication& operator=(const GalleryPublication&) = delete;

    // Starts the worker and returns at once. False while another publication
    // runs. `onEnd` is called on `receiver`'s thread, and only while it exists.
    bool Start(const GalleryPublicationRequest& request, QObject* receiver, EndHandler onEnd);
    bool IsRunning() const;
    // Any thread: asks the running publication to stop, its upload ended at
    // once; its end then comes with `cancelled` set, unless the project was
    // created already. False when no publication runs.
    bool Cancel();
    // Asks the gallery on a worker whether the user has accepted its terms
    // and returns at once; counts as running until the answer is posted.
    // False while a publication or another question runs.
    bool AskTerms(QObject* receiver, TermsHandler onAnswer);

    // Packs the scene's model, uploads it with the cover and creates the
    // project, or sends it to the viewer service; blocks, so call it on a worker.
    static GalleryPublicationResult Run(const GalleryPublicationRequest& request);
    // The viewer service's budget for a packed model.
    static constexpr int kViewerSizeLimitInMB = 21;
    static QStringList SplitTags(const QString& tags);
    // The gallery's answer for the signed-in user; blocks.
    static ETermsAnswer QueryTerms();

private:
    static GalleryPublicationResult RunToViewer(const GalleryPublicationRequest& request);

    struct State;
    std::shared_ptr<State> m_state;
    Job m_job;
    TermsQuery m_terms;
};

} // namespace Kvl::AppEdit
