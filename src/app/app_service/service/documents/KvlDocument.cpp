/*
 * Keeps a document's state in a private object whose mutex the accessors lock. That object holds
 * one counted reference to the scene, taken at construction and given back at destruction, so
 * copies of a document share one scene. A new path waits as the pending path and replaces the file
 * path only on commit.
 */
#include "KvlDocument.h"

#include <Mavix/Graphics/QvmScene.h>

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

namespace Kvl::Data {

class KvlDocumentPrivate {
public:
    explicit KvlDocumentPrivate(const QString& path)
        : id(QUuid::createUuid().toString()), filePath(path), scene(new Mavix::Graphics::QvmScene())
    {
        scene->AddRef();
    }

    // The mutex is not copied; the new object starts with an unlocked one of its own. The caller
    // must hold the other's mutex while this runs.
    KvlDocumentPrivate(const KvlDocumentPrivate& other)
        : id(other.id), filePath(other.filePath), pendingFilePath(other.pendingFilePath), thumbnail(other.thumbnail),
          scene(other.scene)
    {
        scene->AddRef();
    }

    ~KvlDocumentPrivate() { scene->ReleaseRef(); }

    // The other's reference is taken before ours goes, so that assigning a
    // document to itself (or to a copy of itself) keeps the scene alive.
    void assign(const KvlDocumentPrivate& other)
    {
        other.scene->AddRef();
        Mavix::Graphics::QvmScene* old = scene;
        id = other.id;
        filePath = other.filePath;
        pendingFilePath = other.pendingFilePath;
        thumbnail = other.thumbnail;
        scene = other.scene;
        old->ReleaseRef();
    }

    mutable QMutex mutex;
    QString id;
    QString filePath;
    QString pendingFilePath;
    QString thumbnail;
    Mavix::Graphics::QvmScene* scene;
};

KvlDocument::KvlDocument(const QString& path) : d(std::make_unique<KvlDocumentPrivate>(path)) {}

KvlDocument::KvlDocument(const KvlDocument& other)
{
    QMutexLocker lock(&other.d->mutex);
    d = std::make_unique<KvlDocumentPrivate>(*other.d);
}

KvlDocument& KvlDocument::operator=(const KvlDocument& other)
{
    if (this == &other)
        return *this;
    // Copy the other's state first, so the two locks are never held together.
    std::unique_ptr<KvlDocumentPrivate> copy;
    {
        QMutexLocker lock(&other.d->mutex);
        copy = std::make_unique<KvlDocumentPrivate>(*other.d);
    }
    // The copy has its own scene reference, so the scene stays alive between the two locked parts
    // even if the other document is destroyed meanwhile.
    QMutexLocker lock(&d->mutex);
    d->assign(*copy);
    return *this;
}

KvlDocument::~KvlDocument() = default;

QString KvlDocument::getId() const
{
    QMutexLocker lock(&d->mutex);
    return d->id;
}

QString KvlDocument::getFilePath() const
{
    QMutexLocker lock(&d->mutex);
    return d->filePath;
}

void KvlDocument::setFilePath(const QString& path)
{
    // A relative path is resolved against the working directory of this moment: "a.qvm" set in
    // /work stays "/work/a.qvm" even if the directory changes before the commit.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&d->mutex);
    d->pendingFilePath = absolute;
}

void KvlDocument::commitFilePath()
{
    QMutexLocker lock(&d->mutex);
    if (!d->pendingFilePath.isEmpty()) {
        // canonicalFilePath is empty for a file that does not exist; the absolute path is then
        // used.
        const QString canonical = QFileInfo(d->pendingFilePath).canonicalFilePath();
        d->filePath = canonical.isEmpty() ? d->pendingFilePath : canonical;
    }
    d->pendingFilePath.clear();
}

void KvlDocument::discardFilePath()
{
    QMutexLocker lock(&d->mutex);
    d->pendingFilePath.clear();
}

QString KvlDocument::getThumbnail() const
{
    QMutexLocker lock(&d->mutex);
    return d->thumbnail;
}

void KvlDocument::setThumbnail(const QString& text)
{
    QMutexLocker lock(&d->mutex);
    d->thumbnail = text;
}

Mavix::Graphics::QvmScene* KvlDocument::getScene() const
{
    QMutexLocker lock(&d->mutex);
    return d->scene;
}

bool KvlDocument::isSceneLoaded() const
{
    // getScene takes and frees the lock itself. The mutex is not recursive, so calling it with the
    // lock held would block forever.
    Mavix::Graphics::QvmScene* scene = getScene();
    return scene != nullptr && scene->getMainModel() != nullptr;
}

} // namespace Kvl::Data
