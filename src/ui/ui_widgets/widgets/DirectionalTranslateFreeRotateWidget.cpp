/*
 * Combines a ring-shaped translate handle with an invisible sphere for free rotation. init builds
 * both with the group's own handler and item type, colours them and adds them as children. Each
 * child's signal is connected straight to a signal of this group, so listeners need to know only
 * the group.
 */
#include "DirectionalTranslateFreeRotateWidget.h"

#include "CompositePalette.h"
#include "RingAxisTranslateWidget.h"
#include "SphereRotateWidget.h"

#include <ui_widgets/nodes/NodeColors.h>

namespace Kvl::UiWidget {

namespace {

// Keeps the red, green and blue of the style and drops only the alpha, whatever opacity the string
// gives.
Hwx::vec4<float> Invisible(const char* style)
{
    Hwx::vec4<float> color = NodeColors::FromStyle(QString::fromLatin1(style));
    color.w = 0.0f;
    return color;
}

} // namespace

DirectionalTranslateFreeRotateWidget*
DirectionalTranslateFreeRotateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                     Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new DirectionalTranslateFreeRotateWidget(handler, sceneItemType));
}

// The children are built in init and not here, because a virtual call made in a constructor would
// not reach a derived class's override.
DirectionalTranslateFreeRotateWidget::DirectionalTranslateFreeRotateWidget(Widget3DEventHandler* handler,
                                                                           Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

DirectionalTranslateFreeRotateWidget::~DirectionalTranslateFreeRotateWidget() = default;

void DirectionalTranslateFreeRotateWidget::init()
{
    m_translateHandle = RingAxisTranslateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    CompositePalette::PaintDirectionalHandle(m_translateHandle);
    // A signal-to-signal connection: the translation is passed on unchanged, and Qt drops the link
    // when either object is destroyed.
    connect(m_translateHandle, &RingAxisTranslateWidget::widgetSingleAxisTranslate, this,
            &DirectionalTranslateFreeRotateWidget::widgetDirectionalAxisTranslate);
    addWidget(m_translateHandle);

    // The sphere is grabbed anywhere inside the handle yet never hides the model.
    SphereRotateWidget* sphere = SphereRotateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    connect(sphere, &SphereRotateWidget::widgetSphereRotate, this,
            &DirectionalTranslateFreeRotateWidget::widgetAxisRotate);
    // Both colours need zero alpha, or the sphere would appear as soon as it was highlighted.
    CompositePalette::Paint(sphere, Invisible("rgba(220, 220, 220, 100%)"), Invisible("rgba(128, 128, 128, 100%)"));
    addWidget(sphere);

    setInactiveColor(NodeColors::FromStyle(QStringLiteral("rgba(128, 128, 128, 100%)")));
    setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(196, 196, 196, 100%)")));
}

// Null until init has run; afterwards the child belongs to the group, so callers must not delete
// it.
RingAxisTranslateWidget* DirectionalTranslateFreeRotateWidget::translateHandle() const
{
    return m_translateHandle;
}

} // namespace Kvl::UiWidget
