#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/app/CommandApp.h>

namespace Kvl::UiBase {

class BaseView;
class CmdsViewController;

// A command app that can also open a screen of its own.
class KVL_UI_BASE_EXPORT VCCommandApp : public CommandApp {
public:
    VCCommandApp() = default;
    ~VCCommandApp() override;

    // A new controller on the given view (which owns it); null when the app
    // cannot make one.
    virtual CmdsViewController* createViewController(BaseView* view) = 0;
};

} // namespace Kvl::UiBase
