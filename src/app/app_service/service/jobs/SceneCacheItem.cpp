/*
 * Answers every getter from the attached scene at call time and keeps no copy, so replacing
 * sceneData changes the next result.
 */
#include "SceneCacheItem.h"

#include <app_service/service/scenedata/ISceneData.h>

namespace Kvl::Services {

namespace {

Kvl::Data::ISceneData::CreationParametersPtr ParametersOf(const SceneCacheItem& item)
{
    // A null result covers both a missing scene and missing parameters, so callers need one test.
    return item.sceneData ? item.sceneData->GetCreationParams() : Kvl::Data::ISceneData::CreationParametersPtr();
}

} // namespace

QString SceneCacheItem::GetId() const
{
    return sceneData ? sceneData->GetId() : QString();
}

QString SceneCacheItem::GetName() const
{
    // Checked here because the fallback below dereferences the scene when the parameters are null.
    if (!sceneData)
        return {};
    const auto parameters = sceneData->GetCreationParams();
    return parameters ? parameters->name : sceneData->GetName();
}

QString SceneCacheItem::GetFolderId() const
{
    const auto parameters = ParametersOf(*this);
    return parameters ? parameters->folderId : QString();
}

QString SceneCacheItem::GetMeshFileId() const
{
    const auto parameters = ParametersOf(*this);
    return parameters ? parameters->meshFileId : QString();
}

QString SceneCacheItem::GetMeshFolderId() const
{
    const auto parameters = ParametersOf(*this);
    return parameters ? parameters->meshFolderId : QString();
}

qint64 SceneCacheItem::GetMeshFileSize() const
{
    const auto parameters = ParametersOf(*this);
    // 0 also means no scene or parameters, so it does not prove an empty mesh file.
    return parameters ? parameters->meshFileSize : 0;
}

bool SceneCacheItem::IsMeshZipped() const
{
    const auto parameters = ParametersOf(*this);
    return parameters && parameters->meshIsZipped;
}

} // namespace Kvl::Services
