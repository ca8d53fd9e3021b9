#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/publish/GalleryPublication.h>

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class PublishToGalleryFlyout;
}

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Kvl::AppEdit {

class ScreenShooter;

// The "Publish to gallery" panel: the project's details and a screenshot of
// the view as its cover (or, in the viewer service's form, nothing to fill). Apply signs in, checks the title and the
// gallery's terms (asked on a worker) and runs the publication on a worker, one at a time; the outcome is shown with
// its reason, a success with the project's link, opened only when it leads to the configured gallery.
class KVL_APP_EDIT_EXPORT PublishToGalleryFlyout : public QWidget {
    Q_OBJECT

public:
    // Answers whether a user is signed in, after asking for a sign-in when
    // nobody is; runs on the main thread.
    using SignInStep = std::function<bool()>;

    // `scene` is the open model's, used while no view is set; `publication`
    // runs the work (tests give their own), null for the real one.
    explicit PublishToGalleryFlyout(Mavix::Graphics::QvmScene* scene,
                                    std::unique_ptr<GalleryPublication> publication = nullptr,
                                    QWidget* parent = nullptr);
    ~PublishToGalleryFlyout() override;

    // The view whose scene is photographed and published.
    void SetMeshView(Kvl::UiToolkit::MeshView* view);
    // The viewer service's form: no project details, no screenshot, no terms
    // question; the model goes to the 3D viewer service.
    void SetPublishToVyzo(bool toViewer);
    bool IsPublishToVyzo() const { return m_toViewer; }
    // Replaces the cloud session's sign-in; empty restores it.
    void SetSignInStep(SignInStep step);

    // The picture sent as the cover (the screenshot's file); may be empty.
    void SetCoverPicture(const QString& path);
    QString CoverPicture() const { return m_coverPath; }
    // From Apply until the publication has ended, the terms question included.
    bool IsPublishing() const;
    // The request Apply would send, read off the form.
    GalleryPublicationRequest Request() const;
    const GalleryPublicationResult& LastResult() const { return m_lastResult; }
    // Opens the last published project in the browser, when it is a link to
    // the configured gallery; false otherwise.
    bool OpenPublishedLink() const;

signals:
    void PublishInitiated();
    void PublishCompleted(bool published);
    void HaveProjectTitle(bool present);
    // A screenshot has ended; the cover is replaced only when it was taken.
    void ScreenshotTaken(bool taken);

public slots:
    void OnApplyChanges();
    // Stops the running publication: its upload ends at once, nothing is
    // created in the gallery, and its end is told as a cancel, not an error.
    // Before the publication has begun (the terms question) it is not begun.
    void CancelPublication();

private slots:
    void on_pushButton_screencapture_clicked();
    void on_lineEdit_projecttitle_textEdited(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ResetForm();
    void FillCategories();
    bool CanPublish();
    void TakeScreenshot();
    void OnScreenshotTaken(bool taken);
    void OnTermsAnswered(GalleryPublication::ETermsAnswer answer);
    void StartPublication();
    void OnPublicationEnded(GalleryPublicationResult result);
    void ShowPublishedUrl();
    void ShowFailure(const QString& title, const QString& message);
    void OfferApply();

    std::unique_ptr<Ui::PublishToGalleryFlyout> m_ui;
    Mavix::Graphics::QvmScene* m_scene;
    QPointer<Kvl::UiToolkit::MeshView> m_view;
    std::unique_ptr<GalleryPublication> m_publication;
    std::unique_ptr<ScreenShooter> m_shooter;
    SignInStep m_signIn;
    QString m_coverPath;
    GalleryPublicationRequest m_pending;
    bool m_asking = false;
    bool m_cancelAsked = false; // during the terms question
    bool m_toViewer = false;
    GalleryPublicationResult m_lastResult;
};

} // namespace Kvl::AppEdit
