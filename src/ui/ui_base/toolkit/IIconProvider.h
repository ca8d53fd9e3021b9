#pragma once

#include "kvl_ui_base_export.h"

#include <QIcon>
#include <QSize>
#include <QString>

class QAction;
class QObject;

namespace Kvl::UiBase {

// The file kind of an icon resource; any other value means the name carries
// its own extension (or none).
enum EIconType : int {
    eIconTypePng = 0, // ".png"
    eIconTypeSvg = 1  // ".svg"
};

// Makes the icons of actions and buttons. An implementation records on the
// target object where an icon came from, so that it can be rebuilt at another
// size later (toolbars do so when their button size changes).
class KVL_UI_BASE_EXPORT IIconProvider {
public:
    virtual ~IIconProvider() = default;

    // A two-state icon (normal and active) for the resource name. An SVG icon
    // is rendered only for a size with positive sides; otherwise it is empty.
    virtual QIcon CreateIcon(const QString& name, QObject* target, EIconType type, const QSize& size) = 0;
    // The icon of the name, with no target and no size: its SVG drawings,
    // else its PNG images.
    virtual QIcon CreateIcon(const QString& name) = 0;
    // Rebuilds the action's icon at the size from what the action records.
    virtual void UpdateIconSize(QAction* action, const QSize& size) = 0;
    // A copy of the icon scaled to the size.
    virtual QIcon UpdateIconSize(const QIcon& icon, const QSize& size) = 0;
};

} // namespace Kvl::UiBase
