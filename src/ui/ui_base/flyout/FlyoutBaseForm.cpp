/*
 * Fills a given flyout widget with its child widgets and nested layouts, and leaves pointers to
 * many of them in the form's fields. Small helpers make the repeated rows, lines, spacers and
 * buttons, and setupUi stacks them from top to bottom, once per flyout. Qt's parent and layout
 * links own what is created, so the fields are borrowed pointers that end with the flyout. The
 * last step connects signals to slots by object name, so the names matter as much as the
 * structure.
 */
#include <ui_base/flyout/FlyoutBaseForm.h>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kvl::UiBase {

namespace {

// Every panel put into a flyout inherits this look.
const char* const kFlyoutStyle =
    "QWidget:disabled { color: rgb(128, 128, 128); background-color: rgb(240, 240, 240); }\n"
    "QLabel { font-family: Arial; }\n"
    "QLineEdit { font: 12px Arial; color: rgb(64, 64, 64); border: 1px solid gray; }\n"
    "QPushButton { border: none; height: 30px; font: 14px Arial; color: rgb(64, 64, 64);"
    " background-color: white; }\n"
    "QPushButton:hover { color: white; background-color: rgb(128, 128, 128); }\n"
    "QPushButton:disabled { color: gray; background-color: transparent; }\n"
    "QMenu { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #aca9a6, stop:1 #8d8b8a);"
    " color: white; border: none; font-size: 12px; }\n"
    "QMenu::item { padding: 3px 3px 3px 30px; border: 3px solid transparent; spacing: 20px; }\n"
    "QMenu::item:disabled { color: rgb(196, 196, 196); }\n"
    "QMenu::item:selected { background-color: rgba(100, 100, 100, 150); }\n"
    "QComboBox { border: 1px solid gray; border-radius: 2px; padding: 0px 4px;"
    " background: transparent; font: normal 12px Arial; color: rgb(81, 138, 155); }\n"
    "QComboBox::drop-down { width: 10px; subcontrol-position: center left; border: none;"
    " padding-left: 2px; }\n"
    "QComboBox::down-arrow { image: url(:/resources/images/sys_down_arrow.png); }\n"
    "QComboBox::down-arrow:on { top: 1px; left: 1px; }\n"
    "QComboBox QAbstractItemView { border: 1px solid gray; font: 12px Arial; padding-top: 10px;"
    " padding-bottom: 10px; background-color: white; color: rgb(96, 96, 96);"
    " selection-color: rgb(81, 138, 155); selection-background-color: transparent; }\n"
    "QToolButton { border: 1px solid rgb(160, 160, 160); background-color: white; }\n"
    "QToolButton:hover { background-color: rgba(0, 113, 188, 77); }\n"
    "QToolButton:pressed:focus, QToolButton:checked { background-color: rgb(0, 112, 188);"
    " padding: 0px; }\n"
    "QToolButton:disabled { background-color: rgba(240, 240, 240, 200); padding: 0px; }\n";

// Set on the button itself, so these rules win over the QPushButton rules inherited from the
// flyout: in Qt a widget's own sheet beats its ancestors' sheets whatever the selectors.
const char* const kActionButtonStyle =
    "QPushButton { background-color: rgb(102, 174, 195); border: none; height: 30px;"
    " font: 14px Arial; color: white; }\n"
    "QPushButton:hover { background-color: rgb(81, 138, 155); }\n"
    "QPushButton:disabled { color: rgb(192, 192, 192); background-color: rgb(240, 240, 240); }\n";

// A negative margin counts as unset. Qt then takes the style's margin for a layout installed on a
// widget, but zero for one nested in another layout, which is how the layouts using this value end
// up.
const int kDefaultMargin = -1;

// The height neither grows nor shrinks, so spare height goes to other items; 20 is only a minimum
// width. The spacer has no owner until it is added to a layout.
QSpacerItem* fixedVerticalSpacer(int height)
{
    return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// The parent owns the line, since a layout positions widgets without owning them.
QFrame* sunkenLine(QWidget* parent, const char* name, QFrame::Shape shape = QFrame::HLine)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A row with side margins of 9 and the default top and bottom margins.
QHBoxLayout* row(const char* name, int spacing, int sideMargin = 9)
{
    auto* layout = new QHBoxLayout();
    layout->setObjectName(QString::fromLatin1(name));
    // A negative spacing is left unset. lineRow() passes -1 because a row with one widget has
    // nothing to space.
    if (spacing >= 0)
        layout->setSpacing(spacing);
    layout->setContentsMargins(sideMargin, kDefaultMargin, sideMargin, kDefaultMargin);
    return layout;
}

// Wraps one line in a row of its own and hands the line back through the last argument, which must
// not be null. The returned layout has no owner until the caller adds it to another.
QHBoxLayout* lineRow(QWidget* parent, const char* layoutName, const char* lineName, QFrame** line)
{
    QHBoxLayout* layout = row(layoutName, -1);
    layout->setContentsMargins(9, 0, 9, kDefaultMargin);
    *line = sunkenLine(parent, lineName);
    layout->addWidget(*line);
    return layout;
}

QPushButton* actionButton(QWidget* parent, const char* name, const QString& text,
                          const QString& tooltip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setText(text);
    button->setToolTip(tooltip);
    button->setStyleSheet(QString::fromLatin1(kActionButtonStyle));
    return button;
}

QToolButton* titleButton(QWidget* parent, const char* name, const QString& image,
                         const QString& tooltip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(20, 20);
    button->setToolTip(tooltip);
    // arg() replaces both %1 marks at once: "sys_close" gives sys_close.png normally and
    // sys_close_hover.png under the pointer. A new title button therefore needs two images named
    // this way.
    button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none;"
                                         " image: url(:/resources/images/%1.png); }\n"
                                         "QToolButton:hover { image: url(:/resources/images/%1_hover.png); }")
                              .arg(image));
    return button;
}

} // namespace

// The numbers in the step comments are item indexes in mainLayout, where spacers and nested
// layouts count too. An item added in the middle shifts those after it, so code that addresses
// items by index depends on this order.
void FlyoutBaseForm::setupUi(QWidget* flyout)
{
    // A name the caller has already set is kept.
    if (flyout->objectName().isEmpty())
        flyout->setObjectName(QStringLiteral("FlyoutBase"));
    flyout->resize(186, 189);
    flyout->setMinimumSize(0, 0);
    flyout->setWindowTitle(QStringLiteral("BaseFlyout"));
    // The sheet also reaches descendants added later, such as a panel placed in the holder.
    flyout->setStyleSheet(QString::fromLatin1(kFlyoutStyle));

    // Passing flyout installs the grid as its top layout. A widget can have only one, so flyout
    // must arrive without a layout.
    gridLayout = new QGridLayout(flyout);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    mainLayout = new QVBoxLayout();
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 8, 0, kDefaultMargin);

    // 0: title row.
    titleLayout = row("titleLayout", 6);
    title = new QLabel(flyout);
    title->setObjectName(QStringLiteral("title"));
    title->setStyleSheet(QStringLiteral("font: 16px Arial; color: rgb(64, 64, 64);"));
    titleLayout->addWidget(title);
    info_button = new QToolButton(flyout);
    info_button->setObjectName(QStringLiteral("info_button"));
    info_button->setFixedSize(20, 20);
    info_button->setIcon(QIcon(QStringLiteral(":/resources/images/sys_message_box_info.png")));
    titleLayout->addWidget(info_button);
    // Takes the spare width, keeping the title and information button on the left and the reset
    // and close buttons at the right edge.
    titleSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    titleLayout->addItem(titleSpacer);
    reset_button = titleButton(flyout, "reset_button", QStringLiteral("sys_reset"),
                               QStringLiteral("Reset"));
    titleLayout->addWidget(reset_button);
    close_button = titleButton(flyout, "close_button", QStringLiteral("sys_close"),
                               QStringLiteral("Close the flyout"));
    titleLayout->addWidget(close_button);
    mainLayout->addLayout(titleLayout);

    // 1-3: line under the title.
    mainLayout->addItem(fixedVerticalSpacer(7));
    mainLayout->addLayout(lineRow(flyout, "horizontalLayout_4", "belowTitleLine", &belowTitleLine));
    // Unlike a widget, a spacer cannot be hidden: its height stays when its neighbours disappear,
    // unless it is resized. The field keeps it reachable for that.
    belowTitleSpacer = fixedVerticalSpacer(5);
    mainLayout->addItem(belowTitleSpacer);

    // 4-5: the command's panel.
    mainPanelHolderLayout = row("mainPanelHolderLayout", 6, 7);
    // Added empty; it takes no height until a panel is put in.
    mainLayout->addLayout(mainPanelHolderLayout);
    belowMainPanelSpacer = fixedVerticalSpacer(6);
    mainLayout->addItem(belowMainPanelSpacer);

    // 6-7: the advanced row.
    advancedLayout = row("advancedLayout", 6);
    advanced_button = new QToolButton(flyout);
    advanced_button->setObjectName(QStringLiteral("advanced_button"));
    advanced_button->setIconSize(QSize(16, 16));
    advanced_button->setText(QStringLiteral("..."));
    advanced_button->setToolTip(QStringLiteral("Show/Hide advanced settings"));
    advancedLayout->addWidget(advanced_button);
    advancedLabel = new QLabel(flyout);
    advancedLabel->setObjectName(QStringLiteral("advancedLabel"));
    advancedLabel->setText(QStringLiteral("Advanced"));
    advancedLabel->setStyleSheet(QStringLiteral("font: 12px Arial; color: rgb(128, 128, 128);"));
    advancedLayout->addWidget(advancedLabel);
    advancedLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    mainLayout->addLayout(advancedLayout);
    afterAdvancedSpacer = fixedVerticalSpacer(7);
    mainLayout->addItem(afterAdvancedSpacer);

    // 8-10: line and the place of the advanced panel.
    mainLayout->addLayout(lineRow(flyout, "horizontalLayout_3", "advancedLine", &advancedLine));
    aboveAdvancedPanelSpacer = fixedVerticalSpacer(5);
    mainLayout->addItem(aboveAdvancedPanelSpacer);
    // A widget inserted between these two spacers gets index 10 and moves this spacer to 11.
    belowAdvancedPanelSpacer = fixedVerticalSpacer(7);
    mainLayout->addItem(belowAdvancedPanelSpacer);

    // 11-14: Cancel and Apply.
    mainLayout->addLayout(lineRow(flyout, "horizontalLayout_2", "aboveButtonLine", &aboveButtonLine));
    aboveButtonsSpacer = fixedVerticalSpacer(8);
    mainLayout->addItem(aboveButtonsSpacer);
    buttonLayout = row("buttonLayout", 6);
    cancel_button = actionButton(flyout, "cancel_button", QStringLiteral("Cancel"),
                                 QStringLiteral("Cancel the changes"));
    cancel_button->setIcon(QIcon(QStringLiteral(":/resources/images/sys_issue_ignore.png")));
    buttonLayout->addWidget(cancel_button);
    apply_button = actionButton(flyout, "apply_button", QStringLiteral("Apply"),
                                QStringLiteral("Apply the changes"));
    // Hidden widgets get no room in a layout, so with one of the two buttons hidden the other
    // fills the row.
    buttonLayout->addWidget(apply_button);
    mainLayout->addLayout(buttonLayout);
    belowButtonsSpacer = fixedVerticalSpacer(5);
    mainLayout->addItem(belowButtonsSpacer);

    // 15: the information strip.
    ipanel = new QFrame(flyout);
    ipanel->setObjectName(QStringLiteral("ipanel"));
    ipanel->setFrameShape(QFrame::StyledPanel);
    ipanel->setFrameShadow(QFrame::Raised);
    // The strip's widgets are children of ipanel, not of flyout, so hiding ipanel hides the whole
    // strip.
    auto* ipanelGrid = new QGridLayout(ipanel);
    ipanelGrid->setObjectName(QStringLiteral("gridLayout_2"));
    ipanelGrid->setSpacing(0);
    ipanelGrid->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* strip = row("horizontalLayout", 0);
    strip->setContentsMargins(9, 0, 9, kDefaultMargin);
    // The two lines share the width left beside the button, which keeps it in the middle.
    strip->addWidget(sunkenLine(ipanel, "iline_left"));
    ibutton = new QToolButton(ipanel);
    ibutton->setObjectName(QStringLiteral("ibutton"));
    ibutton->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }\n"
                                          "QToolButton:hover, QToolButton:pressed { background: white; }"));
    ibutton->setIcon(QIcon(QStringLiteral(":/resources/images/sys_message_box_info.png")));
    ibutton->setIconSize(QSize(24, 24));
    ibutton->setToolTip(QStringLiteral("Information"));
    strip->addWidget(ibutton);
    strip->addWidget(sunkenLine(ipanel, "iline_right"));
    ipanelGrid->addLayout(strip, 0, 0);
    mainLayout->addWidget(ipanel);

    // Row 0 of the grid stays empty and takes no height.
    gridLayout->addLayout(mainLayout, 1, 0);

    // Must come last, as it searches the children that exist now. It matches slots named
    // on_<object name>_<signal>: cancel_button's clicked signal reaches
    // on_cancel_button_clicked(). Renaming an object silently drops its connection, and an
    // additional explicit connect would run the slot twice per click.
    QMetaObject::connectSlotsByName(flyout);
}

} // namespace Kvl::UiBase
