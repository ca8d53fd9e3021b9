/*
 * Backs the scene of a mesh file. One MeshData is created with the scene and shared by both
 * accessors, so paths set through the editable one show in the read-only one.
 */
#include "MeshSceneData.h"

#include "MeshData.h"

namespace Kvl::Data {

MeshSceneData::MeshSceneData() : meshData(std::make_shared<MeshData>()) {}

MeshSceneData::~MeshSceneData() = default;

QString MeshSceneData::GetId() const
{
    // Built from the current path, so SetFilePath changes the id too.
    return QStringLiteral("QVM:") + filePath;
}

QString MeshSceneData::GetName() const
{
    return filePath;
}

void MeshSceneData::UpdateImagesDistance(const QMatrix4x4&) {}

std::shared_ptr<IMeshData> MeshSceneData::GetMeshData() const
{
    return meshData;
}

void MeshSceneData::SetFilePath(const QString& path)
{
    filePath = path;
}

std::shared_ptr<MeshData> MeshSceneData::GetEditableMeshData() const
{
    return meshData;
}

} // namespace Kvl::Data
