#pragma once

#include "kvl_ui_base_export.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QReadWriteLock>

class QLabel;
class QTimer;

namespace Kvl::UiBase {

class ToolBar;

// State of a ToolbarManager. Toolbars and labels are guarded: they belong to
// the main toolbar's parent widget, which may delete them before the manager.
class KVL_UI_BASE_EXPORT ToolbarManagerPrivate {
public:
    // A toolbar and whether its group began.
    using PendingChange = QPair<QPointer<ToolBar>, bool>;

    ToolbarManagerPrivate();
    virtual ~ToolbarManagerPrivate();

    ToolbarManagerPrivate(const ToolbarManagerPrivate&) = delete;
    ToolbarManagerPrivate& operator=(const ToolbarManagerPrivate&) = delete;

    QList<QPointer<ToolBar>> dynamicToolbars;
    QPoint panelPosition;
    QPointer<ToolBar> mainToolBar;
    QList<QPointer<QLabel>> separators;
    QList<PendingChange> pendingChanges;
    QReadWriteLock lock;
    QTimer* actionTimer = nullptr;
    bool mainToolBarShown = false;
};

} // namespace Kvl::UiBase
