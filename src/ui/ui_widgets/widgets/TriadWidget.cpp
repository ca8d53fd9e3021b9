#include "TriadWidget.h"

#include "ThreeAxisRotateWidget.h"
#include "ThreeAxisTranslateWidget.h"

namespace Kvl::UiWidget {

namespace {

constexpr float kArrowsScale = 0.6f;

} // namespace

TriadWidget* TriadWidget::createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new TriadWidget(handler, sceneItemType));
}

TriadWidget::TriadWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

TriadWidget::~TriadWidget() = default;

void TriadWidget::init()
{
    ThreeAxisRotateWidget* rings = ThreeAxisRotateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    connect(rings, &ThreeAxisRotateWidget::widgetThreeAxisRotate, this, &TriadWidget::widgetTriadRotate);
    addWidget(rings);

    ThreeAxisTranslateWidget* arrows =
        ThreeAxisTranslateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    arrows->setScale(kArrowsScale);
    connect(arrows, &ThreeAxisTranslateWidget::widgetThreeAxisTranslate, this, &TriadWidget::widgetTriadTranslate);
    addWidget(arrows);
}

void TriadWidget::transformBy(const Hwx::Objects::ADevMatrix& m, bool aboutPosition)
{
    Widget3DGroup::transformBy(m, aboutPosition);
}

} // namespace Kvl::UiWidget
