#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>

class QObject;

namespace Kvl::UiBase {

// One menu entry or one menu-bar item. An empty text in a list of entries
// stands for a separator.
struct AppMenuItemSpecifier {
    QString text;
    // Icon name for the toolkit's icon factory; empty means no icon.
    QString iconName;
    QKeySequence shortcut;
    // Not owned; null means the bar's main window.
    QObject* receiver = nullptr;
    // Slot in the string form of Qt's SLOT macro; null means no connection.
    const char* slot = nullptr;
    // Decides only whether the entry is copied into a mirror menu (About,
    // Preferences and Quit are not); the action itself always gets
    // QAction::TextHeuristicRole.
    QAction::MenuRole role = QAction::TextHeuristicRole;
};

} // namespace Kvl::UiBase
