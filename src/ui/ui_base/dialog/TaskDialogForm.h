#pragma once

#include <QtGlobal>

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

namespace Kvl {
namespace UiBase {

// The widget tree of the message box, built in code as a form compiler would:
// a panel with the close button, icon, title, message and widget area, and
// four push buttons under it. Widgets and layouts carry their object names so
// that styles and lookups by name keep working.
class TaskDialogForm
{
public:
    void setupUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QToolButton* close_button = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QLabel* height_adjust_label = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QLabel* icon_label = nullptr;
    QSpacerItem* iconTextSpacer = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QLabel* title_label = nullptr;
    QFrame* widget_frame = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QVBoxLayout* widget_layout = nullptr;
    QSpacerItem* titleMessageSpacer = nullptr;
    QLabel* msg_label = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* button1 = nullptr;
    QPushButton* button2 = nullptr;
    QPushButton* button3 = nullptr;
    QPushButton* button4 = nullptr;
};

} // namespace UiBase
} // namespace Kvl
