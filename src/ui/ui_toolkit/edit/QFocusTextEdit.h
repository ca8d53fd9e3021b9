#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QTextEdit>

namespace Kvl::UiToolkit {

// A text edit that announces when it gains or loses the keyboard focus.
class KVL_UI_TOOLKIT_EXPORT QFocusTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit QFocusTextEdit(QWidget* parent = nullptr);

signals:
    // True on gaining the focus, false on losing it; emitted before the edit handles the event.
    void FocusChanged(bool focused);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace Kvl::UiToolkit
