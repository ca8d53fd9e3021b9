#include "ThreeAxisTranslatePlaneRotateWidget.h"

#include "PlaneRotateParts.h"
#include "PlaneRotateWidget.h"
#include "ThreeAxisTranslateWidget.h"

namespace Kvl::UiWidget {

namespace {

constexpr float kArrowsScale = 0.25f;

} // namespace

ThreeAxisTranslatePlaneRotateWidget*
ThreeAxisTranslatePlaneRotateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                    Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new ThreeAxisTranslatePlaneRotateWidget(handler, sceneItemType));
}

ThreeAxisTranslatePlaneRotateWidget::ThreeAxisTranslatePlaneRotateWidget(Widget3DEventHandler* handler,
                                                                         Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

ThreeAxisTranslatePlaneRotateWidget::~ThreeAxisTranslatePlaneRotateWidget() = default;

void ThreeAxisTranslatePlaneRotateWidget::init()
{
    ThreeAxisTranslateWidget* arrows =
        ThreeAxisTranslateWidget::createWidget3D(getWidgetEventHandler(), Mavix::Graphics::eSceneItemManipulator);
    arrows->setScale(kArrowsScale);
    connect(arrows, &ThreeAxisTranslateWidget::widgetThreeAxisTranslate, this,
            &ThreeAxisTranslatePlaneRotateWidget::widgetAxisTranslate);
    addWidget(arrows);

    PlaneRotateWidget* ring = PlaneRotateParts::AddRing(this);
    connect(ring, &PlaneRotateWidget::widgetPlaneRotate, this, &ThreeAxisTranslatePlaneRotateWidget::widgetAxisRotate);
    PlaneRotateParts::AddFillDiscAndColors(this);
}

void ThreeAxisTranslatePlaneRotateWidget::show(bool on)
{
    Widget3DGroup::show(on);
    PlaneRotateParts::ShowFill(this, m_fillable);
}

void ThreeAxisTranslatePlaneRotateWidget::setVisible(bool visible)
{
    Widget3DGroup::setVisible(visible);
    PlaneRotateParts::ShowFill(this, m_fillable);
}

void ThreeAxisTranslatePlaneRotateWidget::setInteractive(bool interactive)
{
    Widget3DGroup::setInteractive(interactive);
    PlaneRotateParts::ShowFill(this, m_fillable);
}

void ThreeAxisTranslatePlaneRotateWidget::setFillable(bool fillable)
{
    m_fillable = fillable;
    PlaneRotateParts::ShowFill(this, m_fillable);
}

bool ThreeAxisTranslatePlaneRotateWidget::isFillable() const
{
    return m_fillable;
}

} // namespace Kvl::UiWidget
