#pragma once

#include "kvl_ui_base_export.h"
#include "ui_base/dialog/DialogTypes.h"

#include <QPoint>
#include <QRect>

#include <memory>

class QWidget;

namespace Ui {
class TaskDialogForm;
}

namespace Kvl {
namespace UiBase {

// State of a task dialog. Dialogs that extend the message box derive their own
// record from it and hand it to the dialog's protected constructors.
class KVL_UI_BASE_EXPORT TaskDialogPrivate {
public:
    TaskDialogPrivate();
    virtual ~TaskDialogPrivate();

    TaskDialogPrivate(const TaskDialogPrivate&) = delete;
    TaskDialogPrivate& operator=(const TaskDialogPrivate&) = delete;

    std::unique_ptr<Ui::TaskDialogForm> ui;
    int dialogResult = UiToolkit::EDialogResult_Cancel;
    int titleBarHeight = 32;
    QPoint lastDragPos;
    bool dragging = false;
    QRect moveArea;
    bool hasMessage = false;
    bool hasWidget = false;
    QWidget* widget = nullptr;
    UiToolkit::ETextFormat textFormat = UiToolkit::ETextFormat_Plain;
};

} // namespace UiBase
} // namespace Kvl
