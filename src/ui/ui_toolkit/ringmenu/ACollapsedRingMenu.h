#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/dialog/SDialog.h>

class QImage;

namespace Kvl::UiToolkit {

// A small frameless window standing in for a ring menu folded away at a
// point; moving the pointer onto it announces it so its owner can unfold the
// menu again.
class KVL_UI_TOOLKIT_EXPORT ACollapsedRingMenu : public SDialog {
    Q_OBJECT

public:
    // The window's size relative to its picture's.
    static constexpr double CollapsedMenuSizeFactor = 1.2;

    explicit ACollapsedRingMenu(QWidget* parent = nullptr);
    ~ACollapsedRingMenu() override;

    virtual QPoint Center() const = 0;
    virtual void SetCenter(QPoint center) = 0;
    virtual QImage* Image() const = 0;
    virtual void SetImage(QImage* image) = 0;

signals:
    void CollapsedMenuEntered(Kvl::UiToolkit::ACollapsedRingMenu* menu);

protected:
    void enterEvent(QEvent* event) override;
};

} // namespace Kvl::UiToolkit
