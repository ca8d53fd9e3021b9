#pragma once

#include "IConverter.h"
#include "kvl_app_service_export.h"

namespace Kvl::Services {

// The converter descriptor of mesh packages written by an older version, which are migrated.
class KVL_APP_SERVICE_EXPORT ConverterQvm : public IConverter {
public:
    ConverterQvm();
};

} // namespace Kvl::Services
