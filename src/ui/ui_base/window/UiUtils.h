#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/window/EDirection.h>

#include <QList>

class QMainWindow;
class QMouseEvent;
class QObject;
class QWidget;

namespace Kvl::UiBase {

// Registers EDirection with Qt's meta-type system (idempotent); returns its type id.
KVL_UI_BASE_EXPORT int registerDirectionMetaType();

// Applies the toolkit style sheet (":/qss/libkvlkit.css", a resource of the
// shared resources library) when the application has none yet; the program
// calls it at start-up, before its first window. True when the sheet was
// applied; false when a sheet was already set, there is no application, or
// the resource is missing or empty.
KVL_UI_BASE_EXPORT bool loadToolkitStyleSheet();

// The panels docked to a flyout, in docking order. Empty for a null flyout or
// one without docked panels; an entry that is no pointer is null.
KVL_UI_BASE_EXPORT QList<QWidget*> getSubWidgets(QWidget* flyout);

// Records the panels docked to a flyout. A recorded panel that is destroyed
// later drops out of the list by itself, so readers never see a freed address.
KVL_UI_BASE_EXPORT void setSubWidgets(QObject* flyout, const QList<QWidget*>& panels);

// The side of its flyout where a panel is docked. Nothing happens for a null panel.
KVL_UI_BASE_EXPORT void setDirectionTo(QWidget* panel, EDirection side);

// eDirectionNone for a null panel; the recorded side; eDirectionLeft when the
// panel has no side recorded (or one of another type).
KVL_UI_BASE_EXPORT EDirection getDirectionTo(QObject* panel);

// The nearest ancestor of widget (not widget itself) that is a QMainWindow, or null.
KVL_UI_BASE_EXPORT QMainWindow* findMainWindowAncestor(QWidget* widget);

// A copy of event for widget: same type, buttons, modifiers and global position,
// local position mapped into widget (the global position when widget is null).
// Null for a null event; the caller owns the result.
KVL_UI_BASE_EXPORT QMouseEvent* createMappedMouseEvent(const QMouseEvent* event, QWidget* widget);

} // namespace Kvl::UiBase
