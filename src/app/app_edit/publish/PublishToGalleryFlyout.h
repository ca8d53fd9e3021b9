#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/publish/GalleryPublication.h>

#include <QUrl>
#include <QWidget>

#include <memory>

namespace Ui {
class PublishToGalleryFlyout;
}

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::AppEdit {

// The "Publish to gallery" panel: the project's details and its cover; Apply
// checks them and runs the publication on a worker, one at a time.
class KVL_APP_EDIT_EXPORT PublishToGalleryFlyout : public QWidget {
    Q_OBJECT

public:
    // `scene` is the open model's; `publication` runs the work (tests give
    // their own), null for the real one.
    explicit PublishToGalleryFlyout(Mavix::Graphics::QvmScene* scene,
                                    std::unique_ptr<GalleryPublication> publication = nullptr,
                                    QWidget* parent = nullptr);
    ~PublishToGalleryFlyout() override;

    // The picture sent as the cover (the screenshot's file); may be empty.
    void SetCoverPicture(const QString& path);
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

public slots:
    void OnApplyChanges();

private slots:
    void on_lineEdit_projecttitle_textEdited(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ResetForm();
    void FillCategories();
    bool CanPublish();
    void OnPublicationEnded(const GalleryPublicationResult& result);

    std::unique_ptr<Ui::PublishToGalleryFlyout> m_ui;
    Mavix::Graphics::QvmScene* m_scene;
    std::unique_ptr<GalleryPublication> m_publication;
    QString m_coverPath;
    GalleryPublicationResult m_lastResult;
};

} // namespace Kvl::AppEdit
