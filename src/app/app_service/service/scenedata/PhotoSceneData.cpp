/*
 * Ties a photo project's documents to the photo and locator objects the rest of the program uses.
 * A loader fills the documents, file path and mesh paths; lookups then wrap document elements on
 * demand, keeping photos by id and locator lists by photo id. UpdateImagesDistance passes the
 * camera to the photos, and GetNearestPhotoDataId reads the distances that this leaves in them.
 * Save writes the scene document back to its file; the locator document is not part of it.
 */
#include "PhotoSceneData.h"

#include "LocatorData.h"
#include "MeshData.h"

#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxLocator.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxShot.h>
#include <app_service/scenexml/CxmlFormatter.h>
#include <app_service/service/reporting/AppServiceLog.h>

#include <QCoreApplication>
#include <QMap>
#include <QMatrix4x4>
#include <QSaveFile>

#include <sstream>
#include <string>

namespace Kvl::Data {

namespace {

void LogSaveFailure(const QString& path, const QString& reason)
{
    Kvl::Services::AppServiceLog(Mavix::Core::eLogError,
                                 QStringLiteral("The photo scene %1 cannot be saved: %2").arg(path, reason));
}

} // namespace

// Holds the documents and the views made from them. The views keep raw pointers into the
// documents, and members are destroyed in reverse order, so the caches declared below the
// documents release their views first. Keep that order when adding members.
class PhotoSceneDataPrivate {
public:
    std::shared_ptr<CpelxDocument> document = std::make_shared<CpelxDocument>();
    std::shared_ptr<CpelxDocument> locatorDocument;
    std::shared_ptr<MeshData> meshData = std::make_shared<MeshData>();
    QMap<uint, std::shared_ptr<PhotoData>> photos;
    QMap<uint, IPhotoSceneData::PhotoGroup> groups;
    QMap<uint, std::vector<std::shared_ptr<ILocatorData>>> locatorsOfPhoto;
    QString filePath;

    CpelxProject* Project() const { return document->getProject(); }

    CpelxProject* LocatorProject() const
    {
        return locatorDocument != nullptr ? locatorDocument->getProject() : nullptr;
    }

    // Returns the one PhotoData kept for a shot's id, creating it on first use. Since the key is
    // the id and not the index, two shots with the same id share the photo made from the first one
    // requested. Distances and links live in that object, so they last only because it is cached.
    std::shared_ptr<PhotoData> PhotoOf(CpelxShot* shot, const PhotoSceneData* scene)
    {
        const uint id = static_cast<uint>(shot->getI());
        const auto cached = photos.constFind(id);
        if (cached != photos.constEnd())
            return cached.value();
        auto photo = std::make_shared<PhotoData>(shot, scene);
        // Photos signal their distances to the interface.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            // A QObject can be moved only from the thread it lives in and only without a parent;
            // both hold here because the photo was just made on this thread. That is why the move
            // happens at creation and not at a later lookup. Without an application object the
            // photo stays where it was made.
            if (photo->thread() != application->thread())
                photo->moveToThread(application->thread());
        }
        photos.insert(id, photo);
        return photo;
    }
};

PhotoSceneData::PhotoSceneData() : d(std::make_unique<PhotoSceneDataPrivate>()) {}

PhotoSceneData::~PhotoSceneData() = default;

QString PhotoSceneData::GetId() const
{
    // The id is read from the document at each call, so it is null before loading and follows the
    // project afterwards.
    const CpelxProject* project = d->Project();
    if (project == nullptr)
        return QString();
    return QStringLiteral("PELX:") + QString::fromStdWString(project->getId());
}

QString PhotoSceneData::GetName() const
{
    return d->filePath;
}

void PhotoSceneData::UpdateImagesDistance(const QMatrix4x4& camera)
{
    const uint count = GetPhotoDataCount();
    for (uint index = 0; index < count; ++index) {
        // The cast needs no runtime check because PhotoOf, the only source of these objects, makes
        // nothing but PhotoData. Photos not requested before are created by this call.
        const auto photo = std::static_pointer_cast<PhotoData>(GetPhotoData(index));
        if (photo)
            photo->UpdateDistanceFromCamera(camera);
    }
    // Sent after the loop, so a listener that asks for the nearest photo sees the distances of
    // this camera and not a mix of old and new ones.
    emit ImagesDistanceUpdated(this);
}

bool PhotoSceneData::Save()
{
    const QString path = GetName();
    if (path.isEmpty()) {
        LogSaveFailure(path, QStringLiteral("it has no file path"));
        return false;
    }
    std::ostringstream text;
    // The document is formatted in memory first, so a formatting failure is found before any file
    // is opened.
    CxmlFormatter(text).write(*d->document);
    if (!text) {
        LogSaveFailure(path, QStringLiteral("the document cannot be written"));
        return false;
    }
    const std::string bytes = text.str();
    // Without a commit, QSaveFile drops its temporary file when destroyed, so the early returns
    // below leave the scene file untouched.
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full, size limit) shows in the
    // count write returns instead of being lost in a later flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)) {
        LogSaveFailure(path, file.errorString());
        return false;
    }
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        // A short write need not set an error, so the log then gets a text of its own instead of
        // an unhelpful error string.
        LogSaveFailure(path, file.error() != QFileDevice::NoError ? file.errorString()
                                                                  : QStringLiteral("the file was cut short"));
        file.cancelWriting();
        return false;
    }
    // The scene file is replaced only here, so success can't be reported before this call.
    if (!file.commit()) {
        LogSaveFailure(path, file.errorString());
        return false;
    }
    return true;
}

// Needs an earlier UpdateImagesDistance to be meaningful: until then the distances are all -1 and
// the first photo wins. A scene without photos gives 0, which can also be a real id, so check the
// photo count where that matters.
uint PhotoSceneData::GetNearestPhotoDataId() const
{
    uint nearestId = 0;
    bool found = false;
    double nearestDistance = 0.0;
    const uint count = GetPhotoDataCount();
    for (uint index = 0; index < count; ++index) {
        const auto photo = GetPhotoData(index);
        if (!photo)
            continue;
        const double distance = photo->GetDistanceFromCamera();
        // Strictly less, so of several photos at the same distance the one with the lowest index
        // is returned.
        if (!found || distance < nearestDistance) {
            found = true;
            nearestDistance = distance;
            nearestId = photo->GetId();
        }
    }
    return nearestId;
}

std::shared_ptr<IMeshData> PhotoSceneData::GetMeshData() const
{
    return d->meshData;
}

uint PhotoSceneData::GetPhotoDataCount() const
{
    const CpelxProject* project = d->Project();
    return project != nullptr ? project->getShotCount() : 0u;
}

std::shared_ptr<IPhotoData> PhotoSceneData::GetPhotoData(uint index) const
{
    CpelxProject* project = d->Project();
    CpelxShot* shot = project != nullptr ? project->getShot(index) : nullptr;
    if (shot == nullptr)
        return {};
    return d->PhotoOf(shot, this);
}

std::shared_ptr<IPhotoData> PhotoSceneData::GetPhotoDataById(uint id) const
{
    // Photos already made are found without a scan. Otherwise the raw shots are compared, so that
    // a photo object is created for the match alone and not for every shot passed on the way.
    const auto cached = d->photos.constFind(id);
    if (cached != d->photos.constEnd())
        return cached.value();
    CpelxProject* project = d->Project();
    const uint count = GetPhotoDataCount();
    for (uint index = 0; index < count; ++index) {
        // The project is not null here, because without one the count is 0 and the loop does not
        // run.
        CpelxShot* shot = project->getShot(index);
        if (shot != nullptr && static_cast<uint>(shot->getI()) == id)
            return d->PhotoOf(shot, this);
    }
    return {};
}

QObject* PhotoSceneData::GetPhotoDataAsObject(uint index) const
{
    // The temporary shared pointer ends here, but the photo cache holds another reference, so the
    // raw pointer stays valid while the scene lives. The caller must not delete the object.
    return GetPhotoData(index).get();
}

uint PhotoSceneData::GetLocatorDataCount() const
{
    const CpelxProject* project = d->LocatorProject();
    return project != nullptr ? project->getLocatorCount() : 0u;
}

std::shared_ptr<ILocatorData> PhotoSceneData::GetLocatorData(uint index) const
{
    const CpelxProject* project = d->LocatorProject();
    const CpelxLocator* locator = project != nullptr ? project->getLocator(index) : nullptr;
    if (locator == nullptr)
        return {};
    // A new view is made at each call, so compare locators by index or content and not by pointer.
    return std::make_shared<LocatorData>(locator);
}

// Collects the locators that list the photo by scanning all of them once, then answers from the
// cache. An empty result is cached too, so the locator document must be complete before the first
// call for a photo; locators added later are not seen for it.
std::vector<std::shared_ptr<ILocatorData>> PhotoSceneData::GetLocatorDataOfPhoto(uint photoId) const
{
    const auto cached = d->locatorsOfPhoto.constFind(photoId);
    if (cached != d->locatorsOfPhoto.constEnd())
        return cached.value();
    const CpelxProject* project = d->LocatorProject();
    // Returned without caching, so a call made before the locators are loaded does not fix an
    // empty answer.
    if (project == nullptr)
        return {};
    std::vector<std::shared_ptr<ILocatorData>> seen;
    for (unsigned index = 0; index < project->getLocatorCount(); ++index) {
        const CpelxLocator* locator = project->getLocator(index);
        if (locator == nullptr)
            continue;
        // A locator that lists the photo twice counts twice.
        for (unsigned listed = 0; listed < locator->getVCount(); ++listed) {
            if (static_cast<uint>(locator->getV(listed)) == photoId)
                seen.push_back(std::make_shared<LocatorData>(locator));
        }
    }
    d->locatorsOfPhoto.insert(photoId, seen);
    return seen;
}

uint PhotoSceneData::GetGroupCount() const
{
    return static_cast<uint>(d->groups.size());
}

IPhotoSceneData::PhotoGroup PhotoSceneData::GetGroup(uint id) const
{
    // An unknown id gives a default-constructed group and adds nothing to the map.
    return d->groups.value(id);
}

std::shared_ptr<CpelxDocument> PhotoSceneData::GetDocument() const
{
    return d->document;
}

std::shared_ptr<CpelxDocument> PhotoSceneData::GetLocatorDocument()
{
    // Until this has been called there is no locator document, and the locator getters answer 0,
    // null or an empty list.
    if (!d->locatorDocument)
        d->locatorDocument = std::make_shared<CpelxDocument>();
    return d->locatorDocument;
}

void PhotoSceneData::SetFilePath(const QString& path)
{
    d->filePath = path;
}

std::shared_ptr<MeshData> PhotoSceneData::GetEditableMeshData() const
{
    return d->meshData;
}

bool PhotoSceneData::SetLinkedPhotos(uint photoId, const QList<PhotoData::LinkedPhoto>& photos)
{
    // The lookup creates the photo if needed and the cache keeps it, so links set here are still
    // there when the photo is next requested.
    const auto photo = std::static_pointer_cast<PhotoData>(GetPhotoDataById(photoId));
    if (!photo)
        return false;
    photo->SetLinkedPhotos(photos);
    return true;
}

} // namespace Kvl::Data
