#pragma once

#include <QFlags>
#include <QMetaType>

namespace Kvl::UiBase {

// The main window's frame controls that can be shown, hidden or disabled.
enum EShowControl {
    eShowControlNone = 0,
    eShowControlApplicationMenu = 1,
    eShowControlMoveBar = 2,
    eShowControlSystemButtons = 4,
    eShowControlSignInMenu = 8,
    eShowControlWorkspaceButtons = 16, // only enabled or disabled, never hidden on their own
    eShowControlAll = -1
};
Q_DECLARE_FLAGS(EShowControls, EShowControl)

} // namespace Kvl::UiBase

Q_DECLARE_OPERATORS_FOR_FLAGS(Kvl::UiBase::EShowControls)
Q_DECLARE_METATYPE(Kvl::UiBase::EShowControls)
