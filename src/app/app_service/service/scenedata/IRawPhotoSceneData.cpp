#include "IRawPhotoSceneData.h"

namespace Kvl::Data {

IRawPhotoSceneData::IRawPhotoSceneData() = default;

IRawPhotoSceneData::~IRawPhotoSceneData() = default;

} // namespace Kvl::Data
