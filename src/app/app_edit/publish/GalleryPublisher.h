#pragma once

#include <kvl_app_edit_export.h>

#include <app_service/cloud/GalleryWebApiWrapper.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace Kvl::AppEdit {

// Gathers the image and model files of one gallery publication, checks each
// against the gallery's size limits, uploads them and creates the project.
// The network steps block: call them on a worker, one worker at a time.
class KVL_APP_EDIT_EXPORT GalleryPublisher {
public:
    using Gallery = Kvl::Services::GalleryWebApiWrapper;

    // What Publish answers: the first stage that failed, or success.
    enum EPublishResult : int {
        EPublishResult_Published = 0,
        EPublishResult_ImageUploadFailed = 1,
        EPublishResult_ModelUploadFailed = 2,
        EPublishResult_ProjectNotCreated = 3,
        EPublishResult_Cancelled = 4,
    };

    GalleryPublisher();
    virtual ~GalleryPublisher();

    GalleryPublisher(const GalleryPublisher&) = delete;
    GalleryPublisher& operator=(const GalleryPublisher&) = delete;

    // Forgets the files and the project address; the project information stays.
    virtual void Reset();
    // False when the gallery could not be asked; otherwise true with accepted set.
    virtual bool HasUserAcceptedTermsOfUse(bool& accepted);
    virtual Gallery::ProjectInfo& GetProjectInfo();

    virtual unsigned GetImageSizeLimitInMB() const;
    // A path already listed is kept once and answers true; a file over the
    // image limit is refused. With isCover the path becomes the cover.
    virtual bool AddImage(const QString& path, bool isCover);
    virtual unsigned GetModelSizeLimitInMB() const;
    virtual bool AddModel(const QString& path);

    // Uploads the images, then the models, then creates the project; stops
    // at the first failure (files already sent stay on the server).
    virtual int Publish();
    virtual QString GetProjectUrl() const;
    // Any thread: ends the running upload at once and every later request;
    // the running or next Publish answers EPublishResult_Cancelled unless the
    // project was created already. Not undone.
    void Cancel();
    bool IsCancelled() const;

    const QStringList& Images() const { return m_images; }
    const QStringList& Models() const { return m_models; }
    const QString& CoverPath() const { return m_coverPath; }

protected:
    virtual bool UploadImages(Gallery::AssetInfo& cover, QList<Gallery::AssetInfo>& assets);
    virtual bool UploadModels(QList<Gallery::AssetInfo>& assets);
    Gallery& Client() { return m_gallery; }

private:
    Gallery::ProjectInfo m_project;
    QString m_coverPath;
    QStringList m_images;
    QStringList m_models;
    QString m_projectUrl;
    Gallery m_gallery;
};

} // namespace Kvl::AppEdit
