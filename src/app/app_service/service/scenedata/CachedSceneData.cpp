#include "CachedSceneData.h"

namespace Kvl::Services {

CachedSceneData::CachedSceneData() = default;

CachedSceneData::~CachedSceneData() = default;

QString CachedSceneData::GetId() const
{
    return modelId;
}

QString CachedSceneData::GetName() const
{
    return {};
}

void CachedSceneData::UpdateImagesDistance(const QMatrix4x4&) {}

void CachedSceneData::SetId(const QString& id)
{
    modelId = id;
}

} // namespace Kvl::Services
