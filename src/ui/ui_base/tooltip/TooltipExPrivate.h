/*
 * Extends ATooltipExPrivate with pointers to the layouts, labels and container widget of a
 * tooltip; they start null, and this class neither creates nor deletes what they point to, so they
 * must be filled before use.
 */
#pragma once

#include <ui_base/tooltip/ATooltipExPrivate.h>

class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace Kvl::UiBase {

class KVL_UI_BASE_EXPORT TooltipExPrivate : public ATooltipExPrivate {
public:
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* vlayoutAll = nullptr;
    QVBoxLayout* vlayoutTop = nullptr;
    QVBoxLayout* vlayoutExtended = nullptr;
    QVBoxLayout* vlayoutBottom = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* infoLabel = nullptr;
    QLabel* contentLabel = nullptr;
    QLabel* footerLabel = nullptr;
    QWidget* container = nullptr;
    QGridLayout* containerLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
};

} // namespace Kvl::UiBase
