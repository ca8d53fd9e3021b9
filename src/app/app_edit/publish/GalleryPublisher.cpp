/*
 * Collects file paths under the gallery's size limits, then sends them and creates a project from
 * what the uploads returned. Publish works in a fixed order: images give the cover and the first
 * assets, models add to the same list, and the project is created last from both. The cancel flag
 * lives in the gallery client, which is why Cancel and IsCancelled just pass through to it.
 */
#include "GalleryPublisher.h"

namespace Kvl::AppEdit {

GalleryPublisher::GalleryPublisher() = default;

GalleryPublisher::~GalleryPublisher() = default;

// The gallery client is left alone, so a cancel made before still holds afterwards.
void GalleryPublisher::Reset()
{
    m_coverPath.clear();
    m_images.clear();
    m_models.clear();
    m_projectUrl.clear();
}

bool GalleryPublisher::HasUserAcceptedTermsOfUse(bool& accepted)
{
    return m_gallery.HasUserAcceptedTermsOfUse(accepted);
}

GalleryPublisher::Gallery::ProjectInfo& GalleryPublisher::GetProjectInfo()
{
    return m_project;
}

unsigned GalleryPublisher::GetImageSizeLimitInMB() const
{
    return Gallery::GetFileSizeLimitInMB(Gallery::EFileType_Image);
}

bool GalleryPublisher::AddImage(const QString& path, bool isCover)
{
    // A listed path has passed the size check already, and a second entry would upload the file
    // twice.
    if (m_images.contains(path))
        return true;
    if (!Gallery::CheckFileSizeLimit(Gallery::EFileType_Image, path))
        return false;
    m_images.append(path);
    if (isCover)
        m_coverPath = path;
    return true;
}

unsigned GalleryPublisher::GetModelSizeLimitInMB() const
{
    return Gallery::GetFileSizeLimitInMB(Gallery::EFileType_Model);
}

bool GalleryPublisher::AddModel(const QString& path)
{
    if (m_models.contains(path))
        return true;
    if (!Gallery::CheckFileSizeLimit(Gallery::EFileType_Model, path))
        return false;
    m_models.append(path);
    return true;
}

int GalleryPublisher::Publish()
{
    // A cancelled request fails like a lost one; the cancel is what is told.
    const auto failed = [this](EPublishResult stage) { return IsCancelled() ? EPublishResult_Cancelled : stage; };
    if (IsCancelled())
        return EPublishResult_Cancelled;
    Gallery::AssetInfo cover;
    QList<Gallery::AssetInfo> assets;
    // Images go first because UploadImages may take the first asset as the cover; with models
    // already in the list that could be a model.
    if (!UploadImages(cover, assets))
        return failed(EPublishResult_ImageUploadFailed);
    if (!UploadModels(assets))
        return failed(EPublishResult_ModelUploadFailed);
    // No project is made from what was sent before a cancel.
    if (IsCancelled())
        return EPublishResult_Cancelled;
    // An address that comes back means the project exists, so a cancel arriving during this call
    // no longer changes the result.
    const QString address = m_gallery.CreateNewProject(m_project, cover, assets);
    if (address.isEmpty())
        return failed(EPublishResult_ProjectNotCreated);
    m_projectUrl = address;
    return EPublishResult_Published;
}

void GalleryPublisher::Cancel()
{
    m_gallery.Cancel();
}

bool GalleryPublisher::IsCancelled() const
{
    return m_gallery.IsCancelled();
}

QString GalleryPublisher::GetProjectUrl() const
{
    return m_projectUrl;
}

// Expects an invalid cover and an empty asset list. With images A and B and no chosen cover, both
// land in assets, then A is moved out to be the cover and B remains.
bool GalleryPublisher::UploadImages(Gallery::AssetInfo& cover, QList<Gallery::AssetInfo>& assets)
{
    for (const QString& path : qAsConst(m_images)) {
        const Gallery::AssetInfo uploaded = m_gallery.UploadFile(Gallery::EFileType_Image, path);
        if (!uploaded.IsValid())
            return false;
        if (path == m_coverPath)
            cover = uploaded;
        else
            assets.append(uploaded);
    }
    // Without a chosen cover the first picture stands in for it.
    if (!cover.IsValid() && !assets.isEmpty())
        cover = assets.takeFirst();
    // With no image listed the cover is still invalid, so Publish ends with the image upload
    // failure.
    return cover.IsValid();
}

// Appends behind the images already in the list; with no models it succeeds and adds nothing.
bool GalleryPublisher::UploadModels(QList<Gallery::AssetInfo>& assets)
{
    for (const QString& path : qAsConst(m_models)) {
        const Gallery::AssetInfo uploaded = m_gallery.UploadFile(Gallery::EFileType_Model, path);
        if (!uploaded.IsValid())
            return false;
        assets.append(uploaded);
    }
    return true;
}

} // namespace Kvl::AppEdit
