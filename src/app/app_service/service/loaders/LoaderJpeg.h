#pragma once

#include "LoaderMultiple.h"

namespace Kvl::Services {

// Turns a set of photo files into a raw photo scene for cloud reconstruction.
// The file-count limits are offered to callers; the load itself does not check them.
class KVL_APP_SERVICE_EXPORT LoaderJpeg : public LoaderMultiple {
    Q_OBJECT
public:
    LoaderJpeg();

    std::shared_ptr<Kvl::Data::ISceneData> LoadFiles(const QStringList& files) override;
};

} // namespace Kvl::Services
