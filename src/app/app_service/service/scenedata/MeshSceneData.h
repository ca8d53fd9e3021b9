#pragma once

#include "IMeshSceneData.h"
#include "kvl_app_service_export.h"

namespace Kvl::Data {

class MeshData;

// The scene of a mesh file: id "QVM:" + path, named after the path.
class KVL_APP_SERVICE_EXPORT MeshSceneData : public IMeshSceneData {
    Q_OBJECT

public:
    MeshSceneData();
    ~MeshSceneData() override;

    QString GetId() const override;
    QString GetName() const override;
    // A mesh has no photos to place.
    void UpdateImagesDistance(const QMatrix4x4& camera) override;
    std::shared_ptr<IMeshData> GetMeshData() const override;

    void SetFilePath(const QString& path);
    std::shared_ptr<MeshData> GetEditableMeshData() const;

private:
    std::shared_ptr<MeshData> meshData;
    QString filePath;
};

} // namespace Kvl::Data
