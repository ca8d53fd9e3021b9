#pragma once

#include <kvl_ui_widgets_export.h>

#include <Mavix/Graphics/CameraChangeProtocol.h>

#include <QPointer>

#include <memory>

namespace Kvl::UiWidget {

class IWidget3D;

// Keeps a widget the same size on the screen while the camera zooms: one
// widget unit spans the given pixels at the widget's position, re-fitted
// whenever the camera of the widget's viewport changes. The widget is scaled
// as a whole, so its nodes keep their layout and orientation and its drags
// stay exact. The owner keeps the returned pointer as long as the size should
// hold; the camera holds it only weakly.
class KVL_UI_WIDGETS_EXPORT ScreenSizeKeeper : public Mavix::Graphics::CameraChangeProtocol {
public:
    // Null for a null widget, a widget without a viewport or a size that is not finite and positive.
    static std::shared_ptr<ScreenSizeKeeper> Keep(IWidget3D* widget, float pixelsPerUnit);
    ScreenSizeKeeper(IWidget3D* widget, float pixelsPerUnit);
    ~ScreenSizeKeeper() override;

    // Scales the widget to the size now; false when the camera maps it to no size.
    bool fit();
    void cameraParametersChanged(const Vistrel::CameraParameters& previous,
                                 const Vistrel::CameraParameters& current) override;

private:
    QPointer<IWidget3D> m_widget;
    float m_pixelsPerUnit;
};

} // namespace Kvl::UiWidget
