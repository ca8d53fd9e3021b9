#pragma once

#include "IConverter.h"
#include "kvl_app_service_export.h"

namespace Kvl::Services {

// The converter descriptor of scan projects.
class KVL_APP_SERVICE_EXPORT ConverterQvp : public IConverter {
public:
    ConverterQvp();
};

} // namespace Kvl::Services
