/*
 * Holds a view controller's state; the guarded pointers own nothing and turn null when the view,
 * partner controller or panel they name is destroyed.
 */
#pragma once

#include "ui_base/dialog/NotificationBar.h"
#include "ui_base/panel/FloatingWidget.h"
#include "ui_base/view/BaseView.h"
#include "ui_base/view/ETransitionDirection.h"

#include <QPointer>

namespace Kvl::UiBase {

class BaseViewController;

class BaseViewControllerPrivate {
public:
    QPointer<BaseView> view;
    QPointer<BaseViewController> presentingViewController;
    QPointer<BaseViewController> presentedViewController;
    ETransitionDirection transitionDirection = ETransitionDirection_None;
    // Null until the first notification, which creates it inside floatingWidget.
    QPointer<NotificationBar> notificationBar;
    QPointer<FloatingWidget> floatingWidget;
    bool loaded = false;
};

} // namespace Kvl::UiBase
