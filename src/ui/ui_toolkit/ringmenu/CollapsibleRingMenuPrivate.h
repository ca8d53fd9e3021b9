/*
 * Keeps the state that CollapsibleRingMenu reaches through d_func(): the look of the collapsed
 * ring, what triggers an expansion, and the timers and intervals, in milliseconds, for delayed
 * collapsing and expanding. The defaults here give a menu that expands on pointer entry without
 * delay.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/CollapsibleRingMenu.h>
#include <ui_toolkit/ringmenu/RingMenuPrivate.h>

#include <QPixmap>

class QTimer;

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT CollapsibleRingMenuPrivate : public RingMenuPrivate {
public:
    CollapsibleRingMenuPrivate();
    ~CollapsibleRingMenuPrivate() override;

    bool fakeCollapsedImage = true;
    QPixmap collapsedPixmap;
    QPoint collapsedPixmapOffset;
    CollapsibleRingMenu::TriggerModes triggerModes = CollapsibleRingMenu::EnterTrigger;
    RingMenu::IRingMenuCallbackHandler* triggerCallback = nullptr;
    Qt::MouseButtons triggerButtons = Qt::LeftButton;
    int triggerRange = 0;
    QTimer* delayCollapseTimer = nullptr;
    int delayCollapseInterval = 1200;
    bool delayExpandEnabled = false;
    QTimer* delayExpandTimer = nullptr;
    int delayExpandInterval = 300;
    bool showDummyInnerCircleWhenCollapsed = true;
    QList<ACollapsedRingMenu*> collapsedMenus;
    QPainterPath triggerPath;
    // One inner list per group; its items share a single collapsed segment.
    QList<QList<RingMenuItem*>> collapseGroups;
    bool alwaysExpand = false;
    bool hideWhenCollapsed = false;
};

} // namespace Kvl::UiToolkit
