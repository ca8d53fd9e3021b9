// The library's identity; its classes arrive with the subsystems built into it.
#include "kvl_app_3dp_export.h"

extern "C" KVL_APP_3DP_EXPORT const char* kvl_app_3dp_module_name()
{
    return "kvl_app_3dp";
}
