#pragma once

#include "kvl_ui_base_export.h"

#include <QString>

class QAction;
class QWidget;

namespace Kvl::UiBase {

// What assistive technology reads for a button that shows only an icon: the
// command's text without its mnemonic marks, else the first line of its tool
// tip as plain text ("Fit to view" of "Fit to view<br>Shortcut: HOME").
KVL_UI_BASE_EXPORT QString AccessibleNameFor(const QString& text, const QString& toolTip);

// Names widget after action, now and whenever the action's text or tool tip
// changes (a translator installed later, a command renamed).
KVL_UI_BASE_EXPORT void NameAfterAction(QWidget* widget, QAction* action);

} // namespace Kvl::UiBase
