/*
 * Emits FocusChanged ahead of QLineEdit's own focus handling, so directly connected slots run
 * before the editingFinished of a focus loss.
 */
#include "QFocusLineEdit.h"

namespace Kvl::UiToolkit {

QFocusLineEdit::QFocusLineEdit(QWidget* parent) : QLineEdit(parent) {}

void QFocusLineEdit::focusInEvent(QFocusEvent* event)
{
    emit FocusChanged(true);
    QLineEdit::focusInEvent(event);
}

void QFocusLineEdit::focusOutEvent(QFocusEvent* event)
{
    emit FocusChanged(false);
    QLineEdit::focusOutEvent(event);
}

} // namespace Kvl::UiToolkit
