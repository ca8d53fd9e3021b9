// The library's identity; its classes arrive with the subsystems built into it.
#include "kvl_ui_toolkit_export.h"

extern "C" KVL_UI_TOOLKIT_EXPORT const char* kvl_ui_toolkit_module_name()
{
    return "kvl_ui_toolkit";
}
