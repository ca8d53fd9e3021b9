#include "IMeshData.h"

namespace Kvl::Data {

IMeshData::~IMeshData() = default;

} // namespace Kvl::Data
