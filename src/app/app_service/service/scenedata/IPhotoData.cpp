#include "IPhotoData.h"

namespace Kvl::Data {

IPhotoData::IPhotoData() = default;

IPhotoData::~IPhotoData() = default;

} // namespace Kvl::Data
