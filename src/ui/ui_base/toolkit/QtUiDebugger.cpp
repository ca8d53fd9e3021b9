/*
 * Shows the class and object name of the widget under the cursor, and of its parent, in a message
 * box. DumpWidgetUnderMouse() finds the widget and DescribeWidget() writes the text.
 */
#include "QtUiDebugger.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QWidget>

namespace Kvl::UiBase {

QtUiDebugger::QtUiDebugger(QObject* parent) : QObject(parent) {}

QStringList QtUiDebugger::DescribeWidget(const QWidget* widget)
{
    // Null gives an empty list, a widget without a parent two lines and any other widget four.
    QStringList lines;
    if (!widget)
        return lines;
    lines << QStringLiteral("Class: ") + QString::fromLatin1(widget->metaObject()->className())
          << QStringLiteral("Name: ") + widget->objectName();
    if (const QObject* parent = widget->parent()) {
        lines << QStringLiteral("Parent Class: ") + QString::fromLatin1(parent->metaObject()->className())
              << QStringLiteral("Parent Name: ") + parent->objectName();
    }
    return lines;
}

void QtUiDebugger::DumpWidgetUnderMouse()
{
    // Null when the cursor is over no widget of this application.
    const QWidget* widget = QApplication::widgetAt(QCursor::pos());
    if (!widget)
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Widget Info"),
                    DescribeWidget(widget).join(QLatin1Char('\n')), QMessageBox::NoButton);
    box.setModal(true);
    // Blocks in its own event loop until the box is closed, so the box can live on the stack.
    box.exec();
}

} // namespace Kvl::UiBase
