#pragma once

#include <QKeySequence>
#include <QString>

class QObject;

namespace Kvl::UiBase {

// A two-state menu-bar item, shared between the bar and the item's owner. The
// bar reads the icon and tooltip of the current state and the slot; the
// owner keeps the state and the rest.
struct AppMenuToggleItemSpecifier {
    QString onText;
    QString onIcon;
    QString onToolTip;
    QString offText;
    QString offIcon;
    QString offToolTip;
    bool isOn = false;
    QKeySequence shortcut;
    QObject* receiver = nullptr; // not owned
    const char* slot = nullptr;  // string form of Qt's SLOT macro
};

} // namespace Kvl::UiBase
