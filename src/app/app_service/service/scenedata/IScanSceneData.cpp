#include "IScanSceneData.h"

namespace Kvl::Data {

IScanSceneData::IScanSceneData() = default;

IScanSceneData::~IScanSceneData() = default;

} // namespace Kvl::Data
