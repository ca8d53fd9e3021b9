#pragma once

#include "IFileLoader.h"

#include <memory>

namespace Kvl::Data {
class PhotoSceneData;
}

namespace Kvl::Services {

class LoaderPelxPrivate;

// Loads a capture file ("3dp": a scene-description document) into a photo
// scene: its locator file, the photos' links derived from the locators, and the
// mesh package beside it. Not registered with the loader manager: a component
// that wants captures creates one itself. Its name is empty.
class KVL_APP_SERVICE_EXPORT LoaderPelx : public IFileLoader {
    Q_OBJECT
public:
    LoaderPelx();
    ~LoaderPelx() override;

    const QString& GetDescription() const override;
    const QStringList& GetExtensions() const override;
    const QString& GetLoaderName() const override;
    // The whole suffix must be "3dp", without regard to case.
    bool CanLoad(const QString& path) const override;
    std::shared_ptr<Kvl::Data::ISceneData> LoadFile(const QString& path) override;
    void Load(const QString& path) override;

    // Blocks until every queued load has run (shutdown and tests).
    void WaitForLoads();

    // Replaces each photo's linked-photo list from the locators: for every
    // locator seen in two or more photos, the pairs (first photo, each later
    // photo) are counted; strengths are counts over the largest count.
    static void LinkPhotos(Kvl::Data::PhotoSceneData& scene);

private:
    std::unique_ptr<LoaderPelxPrivate> d;
};

} // namespace Kvl::Services
