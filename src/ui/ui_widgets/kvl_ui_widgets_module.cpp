// The library's identity; its classes arrive with the subsystems built into it.
#include "kvl_ui_widgets_export.h"

extern "C" KVL_UI_WIDGETS_EXPORT const char* kvl_ui_widgets_module_name()
{
    return "kvl_ui_widgets";
}
