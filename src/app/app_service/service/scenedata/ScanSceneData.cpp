/*
 * Stores an id, a label and a mesh object for a scene, and answers every question about scans as
 * if there were none. The mesh object is created with the scene and shared with whoever asks for
 * it.
 */
#include "ScanSceneData.h"

#include "IScanData.h"
#include "MeshData.h"

namespace Kvl::Data {

ScanSceneData::ScanSceneData() : meshData(std::make_shared<MeshData>()) {}

ScanSceneData::~ScanSceneData() = default;

QString ScanSceneData::GetId() const
{
    return id;
}

void ScanSceneData::SetId(const QString& value)
{
    id = value;
}

QString ScanSceneData::GetName() const
{
    return QString();
}

void ScanSceneData::UpdateImagesDistance(const QMatrix4x4&) {}

QString ScanSceneData::GetSceneText() const
{
    return QString();
}

QString ScanSceneData::GetSceneLabel() const
{
    return label;
}

void ScanSceneData::SetSceneLabel(const QString& value)
{
    label = value;
}

std::shared_ptr<IMeshData> ScanSceneData::GetMeshData() const
{
    return meshData;
}

bool ScanSceneData::GetSceneFlag() const
{
    return false;
}

uint ScanSceneData::GetScanCount() const
{
    return 0u;
}

IScanSceneData::ScanPtr ScanSceneData::GetScan(uint) const
{
    return {};
}

QList<IScanSceneData::ScanPtr> ScanSceneData::GetScans() const
{
    QList<ScanPtr> result;
    // GetScanCount is 0, so the loop body does not run and the list comes back empty.
    for (uint index = 0; index < GetScanCount(); ++index)
        result.append(GetScan(index));
    return result;
}

IScanSceneData::ScanPtr ScanSceneData::GetScanById(const QString& scanId) const
{
    // An unknown id gives a null pointer, the default value of the map's type; value() adds no
    // entry.
    return scans.value(scanId);
}

QMatrix4x4 ScanSceneData::GetTransform() const
{
    return QMatrix4x4();
}

// A scan scene holds nothing that must be released before the application ends.
void ScanSceneData::Deinitialize() {}

} // namespace Kvl::Data
