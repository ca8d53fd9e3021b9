#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/popup/PopUpWidget.h>

namespace Kvl::UiToolkit {

// The popup a ring menu shows an item's popup or tooltip widget in: a stack
// of widgets, one shown at a time. Showing it never activates the content's
// window, so the menu keeps the pointer.
class KVL_UI_TOOLKIT_EXPORT RingMenuPopUp : public PopUpWidget {
    Q_OBJECT

public:
    explicit RingMenuPopUp(QWidget* parent = nullptr);
    ~RingMenuPopUp() override;

    void SetActiveWidget(QWidget& widget);
    void AddWidget(QWidget& widget);
    QWidget* ActiveWidget() const;

protected:
    void AfterShowTooltip(QWidget* anchor) override;

private:
    void SetUpStack();
};

} // namespace Kvl::UiToolkit
