/*
 * Gives the two interfaces' virtual destructors their one out-of-line definition.
 */
#include "IPhotoSceneService.h"

#include "ICloudFileStore.h"

namespace Kvl::Services {

IPhotoSceneService::~IPhotoSceneService() = default;

ICloudFileStore::~ICloudFileStore() = default;

} // namespace Kvl::Services
