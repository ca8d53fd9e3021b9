#include "ILocatorData.h"

namespace Kvl::Data {

ILocatorData::~ILocatorData() = default;

} // namespace Kvl::Data
