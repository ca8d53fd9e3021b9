#pragma once

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Kvl::UiBase {

// The widget tree of a flyout, built in code as a form compiler would: title
// row, main panel holder, advanced row, Cancel/Apply row and the information
// strip, stacked in "mainLayout". Objects carry their names so that slots
// connected by name and style sheets keep working.
class FlyoutBaseForm
{
public:
    void setupUi(QWidget* flyout);

    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QHBoxLayout* titleLayout = nullptr;
    QLabel* title = nullptr;
    QToolButton* info_button = nullptr;
    QToolButton* reset_button = nullptr;
    QToolButton* close_button = nullptr;
    QSpacerItem* titleSpacer = nullptr;
    QFrame* belowTitleLine = nullptr;
    QSpacerItem* belowTitleSpacer = nullptr;
    QHBoxLayout* mainPanelHolderLayout = nullptr;
    QSpacerItem* belowMainPanelSpacer = nullptr;
    QHBoxLayout* advancedLayout = nullptr;
    QToolButton* advanced_button = nullptr;
    QLabel* advancedLabel = nullptr;
    QSpacerItem* afterAdvancedSpacer = nullptr;
    QFrame* advancedLine = nullptr;
    QSpacerItem* aboveAdvancedPanelSpacer = nullptr;
    QSpacerItem* belowAdvancedPanelSpacer = nullptr;
    QFrame* aboveButtonLine = nullptr;
    QSpacerItem* aboveButtonsSpacer = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QPushButton* cancel_button = nullptr;
    QPushButton* apply_button = nullptr;
    QSpacerItem* belowButtonsSpacer = nullptr;
    QFrame* ipanel = nullptr;
    QToolButton* ibutton = nullptr;
};

} // namespace Kvl::UiBase
