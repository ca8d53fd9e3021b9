#pragma once

#include "kvl_app_service_export.h"

#include <QString>

#include <memory>

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::Data {

class KvlDocumentPrivate;

// One opened mesh package: its identity, its file path (with the two-phase
// change used by save-as), a thumbnail text and the scene that holds its model.
// Copies share the scene: each holds one reference to it. The path members are
// guarded, so handlers on the scene's workers may read them while the main
// thread does.
class KVL_APP_SERVICE_EXPORT KvlDocument {
public:
    // A new id, the path unchanged, and a new empty scene of which the
    // document holds the one reference.
    explicit KvlDocument(const QString& path);
    KvlDocument(const KvlDocument& other);
    KvlDocument& operator=(const KvlDocument& other);
    virtual ~KvlDocument();

    // Braced text of a random UUID made at construction; never changes.
    virtual QString getId() const;
    virtual QString getFilePath() const;
    // Makes the absolute form of the path the pending path; the file path
    // stays until commitFilePath or discardFilePath.
    virtual void setFilePath(const QString& path);
    // The pending path, canonical when the file exists, becomes the file path.
    virtual void commitFilePath();
    virtual void discardFilePath();
    virtual QString getThumbnail() const;
    virtual void setThumbnail(const QString& text);
    // The scene itself, not a new reference.
    virtual Mavix::Graphics::QvmScene* getScene() const;
    // True when the scene holds a main model.
    virtual bool isSceneLoaded() const;

private:
    std::unique_ptr<KvlDocumentPrivate> d;
};

} // namespace Kvl::Data
