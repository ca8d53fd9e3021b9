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

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::AppEdit {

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
};

// How a publication ended. `openable` is set only for a link to the
// configured gallery; a server may hand back any text as the project address.
struct KVL_APP_EDIT_EXPORT GalleryPublicationResult {
    bool published = false;
    QString error;   // the reason, when not published
    QString details; // what the user may do about it
    QUrl link;       // the project address as the gallery answered it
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
