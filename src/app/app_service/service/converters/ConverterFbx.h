#pragma once

#include "IConverter.h"
#include "kvl_app_service_export.h"

namespace Kvl::Services {

// The converter descriptor of FBX scenes.
class KVL_APP_SERVICE_EXPORT ConverterFbx : public IConverter {
public:
    ConverterFbx();
};

} // namespace Kvl::Services
