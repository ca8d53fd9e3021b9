/*
 * Builds the message box's widgets and nested layouts on the dialog passed to setupUi and leaves
 * pointers to them in the form's fields. The outer grid has two rows: the framed panel on top and
 * the row of four push buttons below. Inside the panel, the close button sits above a grid that
 * puts the icon beside the title or widget area, with the message under it. Qt's parent links own
 * what is built here, so the fields are plain pointers that must not be deleted or used once the
 * dialog is gone.
 */
#include "ui_base/dialog/TaskDialogForm.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kvl {
namespace UiBase {

namespace {

// Set on the dialog, so it cascades to push buttons below it, including those of a widget placed
// in widget_layout, unless they carry a style of their own. The pressed rule must stay after the
// hover rule: a pressed button is usually hovered too, and of two equally specific rules the later
// one wins.
const char* const kDialogStyle =
    "QPushButton { background: rgb(243, 243, 243); border: none; height: 38px;"
    " font: 16px \"Arial\"; color: rgb(94, 94, 94); }"
    "QPushButton:hover { color: white; background: rgb(102, 174, 195); }"
    "QPushButton:pressed { color: white; background: rgb(81, 138, 155); }";

const char* const kCloseButtonStyle =
    "QToolButton { background: transparent; border: none;"
    " image: url(:/ui_base/dialog/images/sys_close.png); }"
    "QToolButton:hover { image: url(:/ui_base/dialog/images/sys_close_hover.png); }";

QFont ArialFont(int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    return font;
}

// The name must be Latin-1 text. Mouse tracking makes the button receive move events even while no
// mouse button is held down.
QPushButton* MakePushButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMouseTracking(true);
    return button;
}

} // namespace

// Needs a live dialog that has no layout yet, so call it once per dialog: Qt refuses a second
// top-level layout. No signal is connected and nothing is hidden here; both are left to the
// caller.
void TaskDialogForm::setupUi(QDialog* dialog)
{
    // "Default" margins of the form are the style's layout margins.
    const int margin = dialog->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);

    dialog->setObjectName(QStringLiteral("TaskDialog"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(350, 150);
    dialog->setMinimumSize(350, 150);
    dialog->setMouseTracking(true);
    dialog->setStyleSheet(QString::fromLatin1(kDialogStyle));

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Ties the dialog to the layout's size hint, so it grows and shrinks with its texts and shown
    // parts and the user can't resize it.
    gridLayout->setSizeConstraint(QLayout::SetFixedSize);
    gridLayout->setContentsMargins(3, 3, 3, 3);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, margin, 0, margin);

    frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    // The selector names the object because QLabel derives from QFrame: a bare QFrame rule would
    // also paint the labels inside the panel. Renaming the frame object means changing this rule
    // too.
    frame->setStyleSheet(QStringLiteral("QFrame#frame { background: rgb(243, 243, 243); }"));

    gridLayout_2 = new QGridLayout(frame);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(margin, 5, 0, 0);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(margin, 0, 5, margin);
    // The expanding spacer takes the free width and so pushes the close button to the right edge.
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    close_button = new QToolButton(frame);
    close_button->setObjectName(QStringLiteral("close_button"));
    close_button->setMinimumSize(20, 20);
    close_button->setStyleSheet(QString::fromLatin1(kCloseButtonStyle));
    // The form is not a QObject and borrows QDialog's tr(), so translations of this text are
    // looked up in the QDialog context.
    close_button->setToolTip(QDialog::tr("Close the message box"));
    horizontalLayout_2->addWidget(close_button);
    verticalLayout_2->addLayout(horizontalLayout_2);

    gridLayout_3 = new QGridLayout();
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(0);
    gridLayout_3->setContentsMargins(20, 0, 30, margin);

    height_adjust_label = new QLabel(frame);
    height_adjust_label->setObjectName(QStringLiteral("height_adjust_label"));
    height_adjust_label->setMinimumSize(0, 11);
    height_adjust_label->setMaximumSize(QWIDGETSIZE_MAX, 11);
    height_adjust_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayout_3->addWidget(height_adjust_label, 0, 0);

    verticalLayout_3 = new QVBoxLayout();
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    icon_label = new QLabel(frame);
    icon_label->setObjectName(QStringLiteral("icon_label"));
    icon_label->setFixedSize(44, 44);
    icon_label->setAlignment(Qt::AlignCenter);
    verticalLayout_3->addWidget(icon_label, 0, Qt::AlignHCenter);
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout_3->addLayout(verticalLayout_3, 1, 0);

    // A spacer item is not a QObject and can't be found by name; the field lets other code reach
    // it, for instance to resize it when no icon is shown.
    iconTextSpacer = new QSpacerItem(9, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    gridLayout_3->addItem(iconTextSpacer, 1, 1);

    verticalLayout_5 = new QVBoxLayout();
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    // The top margin lines the first title line up with the middle of the icon beside it: 14
    // above, 16 pixels of text and 14 below make the icon's 44. Change it together with the icon
    // size or the title font.
    verticalLayout_5->setContentsMargins(0, 14, 0, 0);
    title_label = new QLabel(frame);
    title_label->setObjectName(QStringLiteral("title_label"));
    title_label->setMinimumWidth(150);
    title_label->setFont(ArialFont(16));
    title_label->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    title_label->setWordWrap(true);
    verticalLayout_5->addWidget(title_label);

    widget_frame = new QFrame(frame);
    widget_frame->setObjectName(QStringLiteral("widget_frame"));
    widget_frame->setFrameShape(QFrame::StyledPanel);
    widget_frame->setFrameShadow(QFrame::Raised);
    gridLayout_4 = new QGridLayout(widget_frame);
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout_4->setSpacing(0);
    gridLayout_4->setContentsMargins(0, 0, 0, 0);
    widget_layout = new QVBoxLayout();
    widget_layout->setObjectName(QStringLiteral("widget_layout"));
    gridLayout_4->addLayout(widget_layout, 0, 0);
    verticalLayout_5->addWidget(widget_frame);
    gridLayout_3->addLayout(verticalLayout_5, 1, 2);

    // The gap between title and message. A spacer can't be hidden, so these 9 pixels remain when
    // msg_label is hidden, until the spacer is given another size and the layout is invalidated.
    titleMessageSpacer = new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed);
    gridLayout_3->addItem(titleMessageSpacer, 2, 2);

    msg_label = new QLabel(frame);
    msg_label->setObjectName(QStringLiteral("msg_label"));
    msg_label->setMinimumWidth(150);
    msg_label->setFont(ArialFont(14));
    msg_label->setStyleSheet(QStringLiteral("color: rgb(94, 94, 94);"));
    msg_label->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
    msg_label->setWordWrap(true);
    gridLayout_3->addWidget(msg_label, 3, 2);

    verticalLayout_2->addLayout(gridLayout_3, 1);
    gridLayout_2->addLayout(verticalLayout_2, 0, 0);
    gridLayout_2->addItem(new QSpacerItem(1, 30, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    verticalLayout->addWidget(frame);
    gridLayout->addLayout(verticalLayout, 0, 0);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // The buttons are children of the dialog, not of the frame, and their order in the row is
    // button1 to button4 from the left in a left-to-right layout. A hidden button gives its width
    // to the others.
    button1 = MakePushButton(dialog, "button1");
    button2 = MakePushButton(dialog, "button2");
    button3 = MakePushButton(dialog, "button3");
    button4 = MakePushButton(dialog, "button4");
    horizontalLayout->addWidget(button1);
    horizontalLayout->addWidget(button2);
    horizontalLayout->addWidget(button3);
    horizontalLayout->addWidget(button4);
    gridLayout->addLayout(horizontalLayout, 1, 0);
    // Spare height goes to the panel, so the button row keeps its own height.
    gridLayout->setRowStretch(0, 1);
}

} // namespace UiBase
} // namespace Kvl
