#pragma once

#include "IConverter.h"
#include "kvl_app_service_export.h"

namespace Kvl::Services {

// The converter descriptor of PLY meshes.
class KVL_APP_SERVICE_EXPORT ConverterPly : public IConverter {
public:
    ConverterPly();
};

} // namespace Kvl::Services
