// The library's identity; its classes arrive with the subsystems built into it.
#include "kvl_app_service_export.h"

extern "C" KVL_APP_SERVICE_EXPORT const char* kvl_app_service_module_name()
{
    return "kvl_app_service";
}
