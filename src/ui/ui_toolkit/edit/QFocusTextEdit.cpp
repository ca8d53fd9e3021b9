/*
 * Emits FocusChanged ahead of QTextEdit's own focus handling, so directly connected slots run
 * before the edit reacts.
 */
#include "QFocusTextEdit.h"

namespace Kvl::UiToolkit {

QFocusTextEdit::QFocusTextEdit(QWidget* parent) : QTextEdit(parent) {}

void QFocusTextEdit::focusInEvent(QFocusEvent* event)
{
    emit FocusChanged(true);
    QTextEdit::focusInEvent(event);
}

void QFocusTextEdit::focusOutEvent(QFocusEvent* event)
{
    emit FocusChanged(false);
    QTextEdit::focusOutEvent(event);
}

} // namespace Kvl::UiToolkit
