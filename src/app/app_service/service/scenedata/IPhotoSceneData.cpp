#include "IPhotoSceneData.h"

namespace Kvl::Data {

IPhotoSceneData::IPhotoSceneData() = default;

IPhotoSceneData::~IPhotoSceneData() = default;

} // namespace Kvl::Data
