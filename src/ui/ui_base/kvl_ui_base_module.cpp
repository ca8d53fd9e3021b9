// The library's identity; its classes arrive with the subsystems built into it.
#include "kvl_ui_base_export.h"

extern "C" KVL_UI_BASE_EXPORT const char* kvl_ui_base_module_name()
{
    return "kvl_ui_base";
}
