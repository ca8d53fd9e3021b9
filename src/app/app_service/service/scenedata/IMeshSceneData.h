#pragma once

#include "ISceneData.h"
#include "kvl_app_service_export.h"

#include <memory>

namespace Kvl::Data {

class IMeshData;

// A scene that is a mesh file opened from disk.
class KVL_APP_SERVICE_EXPORT IMeshSceneData : public ISceneData {
    Q_OBJECT

public:
    IMeshSceneData();
    ~IMeshSceneData() override;

    virtual std::shared_ptr<IMeshData> GetMeshData() const = 0;
};

} // namespace Kvl::Data
