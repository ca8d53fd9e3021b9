#pragma once

#include "kvl_ui_base_export.h"
#include "ui_base/view/ETransitionDirection.h"

namespace Kvl::UiBase {

class BaseViewController;

// The presentation delegate of a view controller, for containers that show
// what their hosted controller presents over themselves. A delegate answers
// true when it has done the presentation or dismissal itself.
class KVL_UI_BASE_EXPORT PresentViewProtocol {
public:
    PresentViewProtocol() = default;
    PresentViewProtocol(const PresentViewProtocol&) = default;
    PresentViewProtocol& operator=(const PresentViewProtocol&) = default;
    virtual ~PresentViewProtocol();

    virtual bool presentViewController(BaseViewController* controller, ETransitionDirection direction);
    virtual bool dismissViewController();
};

} // namespace Kvl::UiBase
