#pragma once

#include <ui_base/button/ToolButton.h>

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>

namespace Kvl::UiBase {

// State of a ToolButton; the menu buttons derive their own parts from it.
class KVL_UI_BASE_EXPORT ToolButtonPrivate {
public:
    ToolButtonPrivate() = default;
    virtual ~ToolButtonPrivate();

    ToolButtonPrivate(const ToolButtonPrivate&) = delete;
    ToolButtonPrivate& operator=(const ToolButtonPrivate&) = delete;

    // Back to an empty tooltip text and an unlocked button.
    virtual void Reset();

    // Guarded: a command may be destroyed before the button that shows it.
    QPointer<QAction> action;
    QString tooltipText;
    ToolBar* toolbar = nullptr;                                                      // not owned
    QMap<QAction*, QList<ToolButton::IToolButtonCallbackHandler*>> callbackHandlers; // not owned
    bool locked = false;
    TooltipObject* tooltipObject = nullptr; // owned
    QSharedPointer<QIcon> hoverIcon;
    QSharedPointer<QIcon> normalIcon;
    bool iconOverridden = false;
    bool hideMenuWhenUnchecked = false;
    bool suppressClickedHandler = false;
    bool clickedHandlerRequested = false;
    // The icon the caches were drawn from, so that a new picture of the same
    // size is noticed too.
    QIcon iconSource;
    qint64 iconSourceKey = 0;
};

} // namespace Kvl::UiBase
