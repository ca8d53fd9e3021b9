// The library's identity; its classes arrive with the subsystems built into it.
#include "kvl_app_dashboard_export.h"

extern "C" KVL_APP_DASHBOARD_EXPORT const char* kvl_app_dashboard_module_name()
{
    return "kvl_app_dashboard";
}
