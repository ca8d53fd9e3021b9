/*
 * Keeps, per cloud folder, the photos chosen for it with their selection and status, in a map of
 * maps guarded by one read-write lock. Writers change entries in place under the write lock, many
 * of them through ChangeFolder and ChangePhoto; readers get copies, so no reference into the maps
 * outlives the lock. Folders and photos are both keyed by lower-cased name, so the id plays no
 * part in a map lookup. Changes are traced to a logging category outside the locked blocks.
 */
#include "CloudFolderPhotoInfo.h"

#include <QDebug>

// Debug output is off by default and must be enabled through Qt's logging rules before any trace
// appears.
Q_LOGGING_CATEGORY(kvlCreatePhotoInfo, "kvl.create.photoinfo", QtWarningMsg)

namespace Kvl::AppCreate {

namespace {

using Kvl::Services::SCloudFile;

void TracePhoto(const SCloudFile& photo, const PhotoInfo& info)
{
    qCDebug(kvlCreatePhotoInfo) << " " << photo.name << photo.id << info.status << info.selected;
}

} // namespace

CloudFolderPhotoInfo::CloudFolderPhotoInfo()
{
    // The static makes both registrations run once per process, however many objects are built.
    // The second name lets signatures that spell the type as "CloudFile" resolve to it as well.
    static const int registered = qRegisterMetaType<Kvl::Services::SCloudFile>("Kvl::Services::SCloudFile")
                                  + qRegisterMetaType<Kvl::Services::SCloudFile>("CloudFile");
    Q_UNUSED(registered)
}

CloudFolderPhotoInfo::~CloudFolderPhotoInfo() = default;

void CloudFolderPhotoInfo::TraceBefore(const char* operation)
{
    qCDebug(kvlCreatePhotoInfo).noquote() << "before" << operation << "-------------------";
}

void CloudFolderPhotoInfo::TraceAfter(const char* operation)
{
    qCDebug(kvlCreatePhotoInfo).noquote() << "after" << operation << "---------------------";
}

// Photos already in the folder keep their status and selection; new ones start selected. The
// folder is created when missing, even for an empty list. Of "A.jpg" and "a.jpg" in one list only
// the first is entered, since they are one key.
void CloudFolderPhotoInfo::AddBatchPhotoInfo(const SCloudFile& folder, const QList<SCloudFile>& photos, int status)
{
    TraceBefore("AddBatchPhotoInfo");
    {
        QWriteLocker locker(&m_lock);
        PhotoMap& map = m_folders[folder];
        for (const SCloudFile& photo : photos) {
            if (!map.contains(photo))
                map.insert(photo, PhotoInfo(true, status));
        }
    }
    TraceAfter("AddBatchPhotoInfo");
}

// Replaces the info of a photo already there, but the stored key record stays, so an id that
// differs from the old one is not taken over. A missing folder is created.
void CloudFolderPhotoInfo::AddPhotoInfo(const SCloudFile& folder, const SCloudFile& photo, const PhotoInfo& info)
{
    TraceBefore("AddPhotoInfo");
    {
        QWriteLocker locker(&m_lock);
        m_folders[folder].insert(photo, info);
    }
    TraceAfter("AddPhotoInfo");
}

void CloudFolderPhotoInfo::AddPhotoInfo(const SCloudFile& folder, const SCloudFile& photo, int status, bool selected)
{
    AddPhotoInfo(folder, photo, PhotoInfo(selected, status));
}

// Runs a change on one folder's photos and passes its result on; an unknown folder gives false and
// is not created. The change runs with the write lock held, so it should work on the map it is
// given and not call back into this object.
template<typename Change>
bool CloudFolderPhotoInfo::ChangeFolder(const char* operation, const SCloudFile& folder, Change change)
{
    TraceBefore(operation);
    bool changed = false;
    {
        QWriteLocker locker(&m_lock);
        const auto found = m_folders.find(folder);
        if (found == m_folders.end())
            return false;
        changed = change(*found);
    }
    TraceAfter(operation);
    return changed;
}

// Like ChangeFolder, but for one photo, whose key stays out of the change's reach: altering a key
// in place would break the map's order. True means the photo was found, even if its values were
// already the same.
template<typename Change>
bool CloudFolderPhotoInfo::ChangePhoto(const char* operation, const SCloudFile& folder, const SCloudFile& photo,
                                       Change change)
{
    TraceBefore(operation);
    {
        QWriteLocker locker(&m_lock);
        const auto found = m_folders.find(folder);
        if (found == m_folders.end())
            return false;
        const auto entry = found->find(photo);
        if (entry == found->end())
            return false;
        change(*entry);
    }
    TraceAfter(operation);
    return true;
}

// Copies the info out while the read lock is held. On false the output is left untouched, and the
// getters built on this leave theirs alone too.
bool CloudFolderPhotoInfo::FindPhoto(const SCloudFile& folder, const SCloudFile& photo, PhotoInfo& info) const
{
    QReadLocker locker(&m_lock);
    const auto found = m_folders.constFind(folder);
    if (found == m_folders.constEnd())
        return false;
    const auto entry = found->constFind(photo);
    if (entry == found->constEnd())
        return false;
    info = *entry;
    return true;
}

bool CloudFolderPhotoInfo::SetPhotosSelection(const SCloudFile& folder, bool selected)
{
    return ChangeFolder("SetPhotosSelection", folder, [selected](PhotoMap& photos) {
        for (PhotoInfo& info : photos)
            info.selected = selected;
        // An empty folder also counts as success; false comes only from an unknown folder.
        return true;
    });
}

bool CloudFolderPhotoInfo::SetPhotoSelection(const SCloudFile& folder, const SCloudFile& photo, bool selected)
{
    return ChangePhoto("SetPhotoSelection", folder, photo, [selected](PhotoInfo& info) { info.selected = selected; });
}

bool CloudFolderPhotoInfo::GetPhotoSelection(const SCloudFile& folder, const SCloudFile& photo, bool& selected) const
{
    PhotoInfo info;
    if (!FindPhoto(folder, photo, info))
        return false;
    selected = info.selected;
    return true;
}

bool CloudFolderPhotoInfo::SetPhotoStatus(const SCloudFile& folder, const SCloudFile& photo, int status)
{
    return ChangePhoto("SetPhotoStatus", folder, photo, [status](PhotoInfo& info) { info.status = status; });
}

// Turns a local photo's entry into that of its uploaded file. The key itself must change, from the
// absolute path to the name in the cloud folder, so "/p/a.jpg" becomes "a.jpg" with status
// kInCloud and the same selection.
bool CloudFolderPhotoInfo::SetPhotoStatus(const SCloudFile& folder, const QString& localFilePath,
                                          const SCloudFile& uploaded)
{
    TraceBefore("SetPhotoStatus");
    bool rekeyed = false;
    {
        QWriteLocker locker(&m_lock);
        const auto found = m_folders.find(folder);
        // If the folder already holds the uploaded name in any letter case, nothing changes and
        // the local entry stays; inserting would overwrite the other photo's info.
        if (found == m_folders.end() || found->contains(uploaded))
            return false;
        for (auto entry = found->begin(); entry != found->end(); ++entry) {
            // The path is compared exactly, letter case included, which a lookup by key would not
            // do.
            if (entry.key().name != localFilePath)
                continue;
            // The info is copied before the erase, which invalidates the iterator; for the same
            // reason the loop must end after the insert.
            PhotoInfo info = entry.value();
            info.status = PhotoInfo::kInCloud;
            found->erase(entry);
            found->insert(uploaded, info);
            rekeyed = true;
            break;
        }
    }
    TraceAfter("SetPhotoStatus");
    return rekeyed;
}

bool CloudFolderPhotoInfo::GetPhotoStatus(const SCloudFile& folder, const SCloudFile& photo, int& status) const
{
    PhotoInfo info;
    if (!FindPhoto(folder, photo, info))
        return false;
    status = info.status;
    return true;
}

// Drops the folder together with its photo entries; false when it is not known.
bool CloudFolderPhotoInfo::RemoveCloudFolder(const SCloudFile& folder)
{
    TraceBefore("RemoveCloudFolder");
    bool removed = false;
    {
        QWriteLocker locker(&m_lock);
        if (!m_folders.contains(folder))
            return false;
        removed = m_folders.remove(folder) > 0;
    }
    TraceAfter("RemoveCloudFolder");
    return removed;
}

bool CloudFolderPhotoInfo::RemovePhoto(const SCloudFile& folder, const SCloudFile& photo)
{
    TraceBefore("RemovePhoto");
    bool removed = false;
    {
        QWriteLocker locker(&m_lock);
        const auto found = m_folders.find(folder);
        if (found == m_folders.end() || !found->contains(photo))
            return false;
        removed = found->remove(photo) > 0;
    }
    TraceAfter("RemovePhoto");
    return removed;
}

bool CloudFolderPhotoInfo::RemovePhotos(const SCloudFile& folder, const QList<SCloudFile>& photos)
{
    return ChangeFolder("RemovePhotos", folder, [&photos](PhotoMap& map) {
        bool all = true;
        // The removal stands left of the && so that it runs even after an earlier miss. With the
        // second of three photos absent, the first and third still go and the result is false. A
        // photo listed twice also gives false, as its second removal finds nothing.
        for (const SCloudFile& photo : photos)
            all = map.remove(photo) > 0 && all;
        return all;
    });
}

// Matches names with their letter case, unlike the overload taking records: "IMG.jpg" does not
// remove "img.jpg". Names that are not found make the result false but do not stop the others.
bool CloudFolderPhotoInfo::RemovePhotos(const SCloudFile& folder, const QStringList& names)
{
    return ChangeFolder("RemovePhotos", folder, [&names](PhotoMap& map) {
        bool all = true;
        for (const QString& name : names) {
            auto entry = map.begin();
            while (entry != map.end() && entry.key().name != name)
                ++entry;
            if (entry == map.end())
                all = false;
            else
                map.erase(entry);
        }
        return all;
    });
}

void CloudFolderPhotoInfo::Clear()
{
    QWriteLocker locker(&m_lock);
    m_folders = QMap<SCloudFile, PhotoMap>();
}

bool CloudFolderPhotoInfo::HasCloudFolder(const SCloudFile& folder) const
{
    QReadLocker locker(&m_lock);
    return m_folders.contains(folder);
}

// Moves the photos of one folder record to another, replacing any the new one had. It refuses only
// when the old folder is unknown and the new one is known; when both are unknown, the new folder
// is entered with no photos.
bool CloudFolderPhotoInfo::UpdateCloudFolder(const SCloudFile& oldFolder, const SCloudFile& newFolder)
{
    TraceBefore("UpdateCloudFolder");
    if (!HasCloudFolder(oldFolder) && HasCloudFolder(newFolder))
        return false;
    {
        QWriteLocker locker(&m_lock);
        // Taken before the removals, because both records may be one key: renaming "Trip" to
        // "trip" removes the entry and puts the same photos back under the new spelling.
        const PhotoMap photos = m_folders.value(oldFolder);
        m_folders.remove(oldFolder);
        // Removed first: an insert under an equal key would keep the old record.
        m_folders.remove(newFolder);
        m_folders.insert(newFolder, photos);
    }
    TraceAfter("UpdateCloudFolder");
    return true;
}

bool CloudFolderPhotoInfo::UpdateCloudFolder(const QString& oldFolderName, const QString& newFolderName)
{
    // Empty ids are enough to find the old folder, since keys compare names only, but the new
    // record is then stored without an id.
    return UpdateCloudFolder(SCloudFile(oldFolderName, QString()), SCloudFile(newFolderName, QString()));
}

// Copies the matching entries under the read lock and prints them after releasing it. The
// predicate runs under that lock. An unknown folder gives an empty map, just like a folder without
// matches.
template<typename Keep>
PhotoMap CloudFolderPhotoInfo::Filtered(const SCloudFile& folder, Keep keep) const
{
    PhotoMap result;
    {
        QReadLocker locker(&m_lock);
        const auto found = m_folders.constFind(folder);
        if (found == m_folders.constEnd())
            return result;
        for (auto entry = found->constBegin(); entry != found->constEnd(); ++entry) {
            if (keep(entry.key(), entry.value()))
                result.insert(entry.key(), entry.value());
        }
    }
    if (kvlCreatePhotoInfo().isDebugEnabled()) {
        qCDebug(kvlCreatePhotoInfo) << "filtered by PhotosInFolder-------------------";
        PrintPhotoMap(result);
    }
    return result;
}

PhotoMap CloudFolderPhotoInfo::PhotosInFolder(const SCloudFile& folder, int status) const
{
    // Any status needs no filtering: the stored map is returned whole. QMap shares its data until
    // one side is written to, so this is cheap and later changes do not reach the caller's copy.
    if (status == PhotoInfo::kAnyStatus) {
        QReadLocker locker(&m_lock);
        return m_folders.value(folder);
    }
    return Filtered(folder, [status](const SCloudFile&, const PhotoInfo& info) { return info.status == status; });
}

PhotoMap CloudFolderPhotoInfo::SelectedPhotosInFolder(const SCloudFile& folder) const
{
    return Filtered(folder, [](const SCloudFile&, const PhotoInfo& info) { return info.selected; });
}

PhotoMap CloudFolderPhotoInfo::SelectedPhotosInFolderWithStatus(const SCloudFile& folder, int status) const
{
    return Filtered(
        folder, [status](const SCloudFile&, const PhotoInfo& info) { return info.selected && info.status == status; });
}

PhotoMap CloudFolderPhotoInfo::PhotosInFolderByNames(const SCloudFile& folder, const QList<SCloudFile>& photos) const
{
    // The list is searched with the records' equality, which is stricter than the map's key: name
    // with letter case and id must both match. A stored "a.jpg" with an id is not found by "a.jpg"
    // without one.
    return Filtered(folder, [&photos](const SCloudFile& photo, const PhotoInfo&) { return photos.contains(photo); });
}

void CloudFolderPhotoInfo::PrintPhotoInfo() const
{
    // Checked first so that a disabled trace neither takes the lock nor walks the maps.
    if (!kvlCreatePhotoInfo().isDebugEnabled())
        return;
    QReadLocker locker(&m_lock);
    qCDebug(kvlCreatePhotoInfo) << "printing photo info... ---------";
    for (auto folder = m_folders.constBegin(); folder != m_folders.constEnd(); ++folder) {
        qCDebug(kvlCreatePhotoInfo) << "under cloud folder: " << folder.key().name << folder.key().id;
        for (auto photo = folder->constBegin(); photo != folder->constEnd(); ++photo)
            TracePhoto(photo.key(), photo.value());
    }
    qCDebug(kvlCreatePhotoInfo) << "end printing photo info... ---------";
}

// Works on the map it is given and takes no lock, so Filtered can pass its own copy after
// releasing the read lock.
void CloudFolderPhotoInfo::PrintPhotoMap(const PhotoMap& photos)
{
    if (!kvlCreatePhotoInfo().isDebugEnabled())
        return;
    qCDebug(kvlCreatePhotoInfo) << "printing photo map... ---------";
    for (auto photo = photos.constBegin(); photo != photos.constEnd(); ++photo)
        TracePhoto(photo.key(), photo.value());
    qCDebug(kvlCreatePhotoInfo) << "end printing photo map... ---------";
}

} // namespace Kvl::AppCreate
