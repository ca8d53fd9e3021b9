#include "IScanData.h"

namespace Kvl::Data {

IScanData::IScanData() = default;

IScanData::~IScanData() = default;

} // namespace Kvl::Data
