/*
 * Keeps a view's mouse and key state beside the shared pointer that makes it the controller's
 * owner.
 */
#pragma once

#include <Qt>

#include <memory>

namespace Kvl::UiBase {

class BaseViewController;

class BaseViewPrivate {
public:
    bool doubleClickSeen = false;
    bool movedSincePress = false;
    bool buttonDown = false;
    std::shared_ptr<BaseViewController> viewController;
    int lastPressedKey = Qt::Key_unknown;
};

} // namespace Kvl::UiBase
