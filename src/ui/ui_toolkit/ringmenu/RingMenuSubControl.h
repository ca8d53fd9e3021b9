#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/window/EArrowPosition.h>
#include <ui_toolkit/dialog/SDialog.h>

#include <memory>

namespace Kvl::UiToolkit {

class RingMenuSubControlPrivate;

// A frameless window next to a ring item that shows the item's sub-control
// widget (one of a stack).
class KVL_UI_TOOLKIT_EXPORT RingMenuSubControl : public SDialog {
    Q_OBJECT

public:
    explicit RingMenuSubControl(QWidget* parent = nullptr);
    ~RingMenuSubControl() override;

    void SetActiveWidget(QWidget& widget);
    void AddWidget(QWidget& widget);
    QWidget* ActiveWidget() const;
    void ShowMe(QPoint p, UiBase::EArrowPosition ref, QPoint offset);
    // Without force it stays while the cursor is over it.
    void HideMe(bool force);
    // Places the window on a side of p given by ref, then moves it by offset.
    void MoveOnOffset(QPoint p, UiBase::EArrowPosition ref, QPoint offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool MouseOnWidget() const;

private:
    void SetUpStack();

    std::unique_ptr<RingMenuSubControlPrivate> d;
};

} // namespace Kvl::UiToolkit
