/*
 * Fills the state object behind a toolbar with its starting values and deletes the helper objects
 * it still refers to at the end. Init is the one place that sets sizes, colours and popup
 * defaults; menus and tooltips begin with the same arrow from DefaultArrow. Colours come from the
 * shared Styles instance, so that must be usable before a toolbar is built.
 */
#include <common_res/Styles.h>
#include <ui_base/toolbar/ToolBarPrivate.h>

#include <QBoxLayout>
#include <QTimer>
#include <QWidget>

namespace Kvl::UiBase {

namespace {

ArrowedWindow::SArrowParam DefaultArrow()
{
    return ArrowedWindow::SArrowParam(ArrowedWindow::eArrowPositionBottom, 10, false, 0, 90, true, 0);
}

} // namespace

ToolBarPrivate::ToolBarPrivate()
{
    Init();
}

ToolBarPrivate::~ToolBarPrivate()
{
    // The layout and the timer die with their owners too; deleting them here
    // first keeps the order the toolbar relies on when it goes away.
    delete mainLayout.data();
    // If an earlier delete already destroyed this object, the QPointer reads null and the delete
    // does nothing.
    delete contentWidget.data();
    delete autoPositionTimer.data();
}

// Leaves the area, the grid settings, the button maps and the guarded pointers alone, so a second
// call would not empty them.
void ToolBarPrivate::Init()
{
    const Resource::Styles& styles = Resource::Styles::Instance();
    offset = QPoint(100, 0);
    centred = true;
    mainContentMargins = QMargins(0, 0, 0, 0);
    groupContentMargins = QMargins(1, 1, 1, 1);
    backgroundColour = styles.ColorToolPaletteMainBack();
    groupBackgroundColour = styles.ColorActionPanelGroupBack();
    // A 24 pixel icon centred in a 36 pixel button leaves (36 - 24) / 2 = 6 pixels on each side.
    iconSize = QSize(24, 24);
    buttonSize = QSize(36, 36);
    buttonSpacing = 1;
    buttonGroupSpacing = 10;
    toolButtonStyle = Qt::ToolButtonIconOnly;
    autoPosition = false;
    mainCorners = ToolBar::EToolBarRoundCorner_None;
    groupCorners = ToolBar::EToolBarRoundCorner_None;
    cornerRadius = 4;

    menuDefaults.arrow = DefaultArrow();
    menuDefaults.baseOffset = 5;
    menuDefaults.direction = eDirectionAbove;
    menuDefaults.alignment = eWidgetsAlignCenter;
    menuDefaults.additionalOffset = QPoint(0, 0);
    menuDefaults.shadow = true;

    // Same as the menu defaults except for the base offset, 10 here against 5 there.
    tooltipDefaults.arrow = DefaultArrow();
    tooltipDefaults.baseOffset = 10;
    tooltipDefaults.direction = eDirectionAbove;
    tooltipDefaults.alignment = eWidgetsAlignCenter;
    tooltipDefaults.additionalOffset = QPoint(0, 0);
    tooltipDefaults.shadow = true;

    autoPositionInterval = 100;
    closeOnClick = false;
    showMode = true;
    separatorColour = styles.ColorToolPaletteButtonSeparator();
    saveMenuStateOnHide = true;
    keepStateOnClickOutside = false;
    borderWidth = 1;
    borderColour = styles.ColorActionPanelBorder();
    borderPerPanel = true;
}

} // namespace Kvl::UiBase
