#include "IRawPhotoData.h"

namespace Kvl::Data {

IRawPhotoData::IRawPhotoData() = default;

IRawPhotoData::~IRawPhotoData() = default;

} // namespace Kvl::Data
