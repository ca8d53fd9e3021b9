#pragma once

#include "kvl_ui_base_export.h"

#include <QObject>
#include <QStringList>

class QWidget;

namespace Kvl::UiBase {

// Developer aid: bound to a shortcut, it shows the class and object names of
// the widget under the mouse and of its parent.
class KVL_UI_BASE_EXPORT QtUiDebugger : public QObject {
    Q_OBJECT

public:
    explicit QtUiDebugger(QObject* parent = nullptr);

    // The lines DumpWidgetUnderMouse shows for a widget; empty for null.
    static QStringList DescribeWidget(const QWidget* widget);

public slots:
    void DumpWidgetUnderMouse();
};

} // namespace Kvl::UiBase
