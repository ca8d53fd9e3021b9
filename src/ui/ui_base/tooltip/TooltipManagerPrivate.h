#pragma once

#include <ui_base/tooltip/TooltipManager.h>

#include <QMap>

namespace Kvl::UiBase {

class TooltipManagerPrivate {
public:
    QMap<QString, QList<ATooltipObject*>> groups;
    // View to its layer; both only compared once a layer is gone.
    QMap<QWidget*, QWidget*> layers;
    QWidget* currentLayer = nullptr;
};

} // namespace Kvl::UiBase
