/*
 * Holds the form's layouts and widgets for InfoDialog, which owns the widgets; the pointers stay
 * null until SetupForm fills them.
 */
#pragma once

#include <ui_base/tooltip/ATooltipExPrivate.h>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Kvl::UiBase {

class KVL_UI_BASE_EXPORT InfoDialogPrivate : public ATooltipExPrivate {
public:
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* vlayoutAll = nullptr;
    // Arranges its items in a row, whatever the prefix suggests.
    QHBoxLayout* vlayoutTop = nullptr;
    QVBoxLayout* vlayoutExtended = nullptr;
    QLabel* titleLabel = nullptr;
    QToolButton* closeButton = nullptr;
    QWidget* container = nullptr;
    QGridLayout* containerLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
};

} // namespace Kvl::UiBase
