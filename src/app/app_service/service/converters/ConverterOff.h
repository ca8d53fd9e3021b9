#pragma once

#include "IConverter.h"
#include "kvl_app_service_export.h"

namespace Kvl::Services {

// The converter descriptor of OFF meshes (Object File Format), read by the mesh store's own reader.
class KVL_APP_SERVICE_EXPORT ConverterOff : public IConverter {
public:
    ConverterOff();
};

} // namespace Kvl::Services
