#pragma once

#include "Loader.h"

namespace Kvl::Services {

// Point-cloud projects are not read into scenes on this system: every load is
// reported as failed (eLoadFailed) with the reason in the log.
class KVL_APP_SERVICE_EXPORT LoaderQvp : public Loader {
    Q_OBJECT
public:
    LoaderQvp();

    std::shared_ptr<Kvl::Data::ISceneData> LoadFile(const QString& path) override;
};

} // namespace Kvl::Services
