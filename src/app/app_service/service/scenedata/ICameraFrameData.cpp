#include "ICameraFrameData.h"

namespace Kvl::Data {

ICameraFrameData::~ICameraFrameData() = default;

} // namespace Kvl::Data
