#include "IMeshSceneData.h"

namespace Kvl::Data {

IMeshSceneData::IMeshSceneData() = default;

IMeshSceneData::~IMeshSceneData() = default;

} // namespace Kvl::Data
