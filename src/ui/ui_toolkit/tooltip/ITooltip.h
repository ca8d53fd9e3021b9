#pragma once

#include <QPainterPath>
#include <QPoint>

class QObject;

namespace Kvl::UiToolkit {

// A widget that shows a rich tooltip (a widget in an arrowed popup) instead of Qt's text.
class ITooltip {
public:
    virtual ~ITooltip() = default;

    virtual void ShowTooltip(QObject* sender, QPoint cursor, const QPainterPath& path) = 0;
    virtual void HideTooltip() = 0;
};

} // namespace Kvl::UiToolkit
