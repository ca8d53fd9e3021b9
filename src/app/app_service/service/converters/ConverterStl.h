#pragma once

#include "IConverter.h"
#include "kvl_app_service_export.h"

namespace Kvl::Services {

// The converter descriptor of STL meshes, ASCII or binary (stl, stlb, stla).
class KVL_APP_SERVICE_EXPORT ConverterStl : public IConverter {
public:
    ConverterStl();
};

} // namespace Kvl::Services
