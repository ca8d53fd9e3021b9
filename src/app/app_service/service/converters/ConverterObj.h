#pragma once

#include "IConverter.h"
#include "kvl_app_service_export.h"

namespace Kvl::Services {

// The converter descriptor of OBJ meshes.
class KVL_APP_SERVICE_EXPORT ConverterObj : public IConverter {
public:
    ConverterObj();
};

} // namespace Kvl::Services
