#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/IconRingMenuItem.h>

namespace Kvl::UiToolkit {

class BorderedIconRingMenuItemPrivate;

// The icon item the editor's menus use: a solid band of colour along the
// outer edge of the segment instead of an outline, light fill, warm grey band,
// blue tones when highlighted, pressed or checked.
class KVL_UI_TOOLKIT_EXPORT BorderedIconRingMenuItem : public IconRingMenuItem {
    Q_OBJECT

public:
    BorderedIconRingMenuItem(QAction* action, UiBase::BaseViewController* controller, QString iconFile,
                             QWidget* parent = nullptr);
    ~BorderedIconRingMenuItem() override;

    static BorderedIconRingMenuItem* CreateIconRingMenuItem(UiBase::BaseViewController* controller, QString iconFile,
                                                            QString largeIconFile, QString text, QWidget* parent,
                                                            QObject* receiver = nullptr, const char* slot = nullptr,
                                                            bool checkable = false, bool enabled = true,
                                                            QKeySequence shortcut = QKeySequence(),
                                                            QString statusTip = QString());

    void SetUseBasePaint(bool use);
    // Takes effect at the next geometry calculation.
    void SetBorderThickness(int thickness);
    int BorderThickness() const;

protected:
    BorderedIconRingMenuItem(BorderedIconRingMenuItemPrivate& d, QAction* action,
                             UiBase::BaseViewController* controller, QWidget* parent);

    BorderedIconRingMenuItemPrivate* d_func();
    const BorderedIconRingMenuItemPrivate* d_func() const;

private:
    void Initialize();
};

} // namespace Kvl::UiToolkit
