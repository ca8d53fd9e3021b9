#pragma once

#include <kvl_ui_widgets_export.h>

#include <QPoint>

namespace Kvl::UiWidget {

class IWidget3D;
class Widget3DEventHandler;

// True when the handler's pick, manipulators before display aids as the
// handler itself picks, finds one of the widget's nodes under the view pixel.
// Lets a widget that does not move tell a click (released over it) from a
// press that slid off.
KVL_UI_WIDGETS_EXPORT bool IsWidgetUnderPixel(const IWidget3D& widget, Widget3DEventHandler* handler,
                                              const QPoint& pixel);

} // namespace Kvl::UiWidget
