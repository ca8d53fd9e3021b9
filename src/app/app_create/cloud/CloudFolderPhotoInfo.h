#pragma once

#include "CloudFile.h"
#include <kvl_app_create_export.h>

#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QStringList>

KVL_APP_CREATE_EXPORT Q_DECLARE_LOGGING_CATEGORY(kvlCreatePhotoInfo)

    namespace Kvl::AppCreate
{
    // What the project knows of one photo.
    struct KVL_APP_CREATE_EXPORT PhotoInfo {
        // In the cloud folder (listed from the cloud, or uploaded).
        static constexpr int kInCloud = 0;
        // A local photo not uploaded yet.
        static constexpr int kLocal = 1;
        // Only as a query: every status.
        static constexpr int kAnyStatus = 6;

        PhotoInfo() = default;
        PhotoInfo(bool isSelected, int photoStatus) : selected(isSelected), status(photoStatus) {}

        bool selected = true;
        int status = kInCloud;
    };

    using PhotoMap = QMap<Kvl::Services::SCloudFile, PhotoInfo>;

    // The photos of each project folder: which are selected for upload and model
    // creation and which are already in the cloud. The GUI thread changes it;
    // workers (local stitching) read it. One reader/writer lock guards it; every
    // query hands out a copy. Changes are traced to the kvl.create.photoinfo
    // category (off unless asked for), without dumps: a project of thousands of
    // photos would otherwise write its whole list at every change.
    class KVL_APP_CREATE_EXPORT CloudFolderPhotoInfo : public QObject {
        Q_OBJECT

    public:
        using SCloudFile = Kvl::Services::SCloudFile;

        CloudFolderPhotoInfo();
        ~CloudFolderPhotoInfo() override;

        // Photos not present yet are added, selected, with the status; present
        // ones (also an earlier duplicate of the list) keep their info. An absent
        // folder is added, also for an empty list.
        void AddBatchPhotoInfo(const SCloudFile& folder, const QList<SCloudFile>& photos, int status);
        // Adds the photo or overwrites its info; a present record keeps its id.
        void AddPhotoInfo(const SCloudFile& folder, const SCloudFile& photo, const PhotoInfo& info);
        void AddPhotoInfo(const SCloudFile& folder, const SCloudFile& photo, int status, bool selected);
        bool SetPhotosSelection(const SCloudFile& folder, bool selected);
        bool SetPhotoSelection(const SCloudFile& folder, const SCloudFile& photo, bool selected);
        // False, with `selected` untouched, when the folder or photo is absent.
        bool GetPhotoSelection(const SCloudFile& folder, const SCloudFile& photo, bool& selected) const;
        bool SetPhotoStatus(const SCloudFile& folder, const SCloudFile& photo, int status);
        // Re-keys the local photo of that exact path as the uploaded record, in
        // the cloud and with its selection kept. False, changing nothing, when the
        // folder is absent, the uploaded name is already in it, or no photo has
        // the path.
        bool SetPhotoStatus(const SCloudFile& folder, const QString& localFilePath, const SCloudFile& uploaded);
        bool GetPhotoStatus(const SCloudFile& folder, const SCloudFile& photo, int& status) const;
        bool RemoveCloudFolder(const SCloudFile& folder);
        bool RemovePhoto(const SCloudFile& folder, const SCloudFile& photo);
        // True only when every listed photo was there and was removed; a missing
        // one does not stop the others.
        bool RemovePhotos(const SCloudFile& folder, const QList<SCloudFile>& photos);
        // As above, by exact (case-sensitive) name.
        bool RemovePhotos(const SCloudFile& folder, const QStringList& names);
        void Clear();
        bool HasCloudFolder(const SCloudFile& folder) const;
        // Moves the old folder's photos to the new record. False, changing
        // nothing, when the old folder is absent and the new one present.
        bool UpdateCloudFolder(const SCloudFile& oldFolder, const SCloudFile& newFolder);
        bool UpdateCloudFolder(const QString& oldFolderName, const QString& newFolderName);

        // Status kAnyStatus: every photo.
        PhotoMap PhotosInFolder(const SCloudFile& folder, int status) const;
        PhotoMap SelectedPhotosInFolder(const SCloudFile& folder) const;
        PhotoMap SelectedPhotosInFolderWithStatus(const SCloudFile& folder, int status) const;
        // The folder's entries equal (name and id, exactly) to a listed record.
        PhotoMap PhotosInFolderByNames(const SCloudFile& folder, const QList<SCloudFile>& photos) const;

        // Dumps to the trace category.
        void PrintPhotoInfo() const;
        static void PrintPhotoMap(const PhotoMap& photos);

    private:
        static void TraceBefore(const char* operation);
        static void TraceAfter(const char* operation);
        template<typename Keep>
        PhotoMap Filtered(const SCloudFile& folder, Keep keep) const;
        // Applies `change` to the records of `folder` under the lock, traced as
        // `operation`; its answer, or false when there is no such folder.
        template<typename Change>
        bool ChangeFolder(const char* operation, const SCloudFile& folder, Change change);
        // Applies `change` to the record of `photo` in `folder` under the lock,
        // traced as `operation`; false when there is no such record.
        template<typename Change>
        bool ChangePhoto(const char* operation, const SCloudFile& folder, const SCloudFile& photo, Change change);
        bool FindPhoto(const SCloudFile& folder, const SCloudFile& photo, PhotoInfo& info) const;

        QMap<SCloudFile, PhotoMap> m_folders;
        mutable QReadWriteLock m_lock;
    };

} // namespace Kvl::AppCreate
