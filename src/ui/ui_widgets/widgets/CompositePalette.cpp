/*
 * Parses the composite handles' colours from style strings on each request and pushes them into
 * widgets. PaintAxis looks up an axis's pair and hands it to Paint, which stores both colours
 * before showing the inactive one. The painters use the widget pointer directly, so callers pass a
 * non-null one.
 */
#include "CompositePalette.h"

#include <ui_widgets/nodes/NodeColors.h>
#include <ui_widgets/widget3d/IWidget3D.h>

#include <QString>

namespace Kvl::UiWidget::CompositePalette {

namespace {

const char* const kAxisInactive[3] = {"rgba(112, 173, 193, 100%)", "rgba(255, 170, 89, 100%)",
                                      "rgba(158, 192, 152, 100%)"};
const char* const kAxisHighlight[3] = {"rgba(141, 189, 205, 100%)", "rgba(255, 187, 122, 100%)",
                                       "rgba(177, 205, 173, 100%)"};

// An index outside the tables takes the nearest axis's entry instead of reading past the array: -1
// gives 0 and 5 gives 2.
int clampedAxis(int axis)
{
    return axis < 0 ? 0 : (axis > 2 ? 2 : axis);
}

} // namespace

Hwx::vec4<float> AxisInactive(int axis)
{
    return NodeColors::FromStyle(QString::fromLatin1(kAxisInactive[clampedAxis(axis)]));
}

Hwx::vec4<float> AxisHighlight(int axis)
{
    return NodeColors::FromStyle(QString::fromLatin1(kAxisHighlight[clampedAxis(axis)]));
}

void Paint(IWidget3D* widget, const Hwx::vec4<float>& inactive, const Hwx::vec4<float>& highlight)
{
    widget->setInactiveColor(inactive);
    widget->setHighlightColor(highlight);
    widget->setColor(inactive);
}

void PaintAxis(IWidget3D* widget, int axis)
{
    Paint(widget, AxisInactive(axis), AxisHighlight(axis));
}

void PaintDirectionalHandle(IWidget3D* handle)
{
    const Hwx::vec4<float> inactive = NodeColors::FromStyle(QStringLiteral("rgba(196, 196, 196, 100%)"));
    handle->setInactiveColor(inactive);
    handle->setColor(inactive);
    handle->setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(96, 96, 96, 100%)")));
}

} // namespace Kvl::UiWidget::CompositePalette
