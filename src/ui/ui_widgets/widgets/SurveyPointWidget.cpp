#include "SurveyPointWidget.h"

#include "WidgetUnderPixel.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmLineSegmentNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/Matrix4.h>
#include <ui_widgets/nodes/NodeColors.h>
#include <ui_widgets/nodes/QvmMarginTextNode.h>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using Matrix4f = Mavix::Objects::Matrix4<float>;

namespace {

constexpr float kPinRadius = 0.25f;
constexpr float kStemLength = 0.25f;
constexpr float kLabelFontSize = 16.0f;

Hwx::vec4<float> labelTextColor()
{
    return NodeColors::FromStyle(QStringLiteral("rgba(126, 126, 126, 100%)"));
}

} // namespace

SurveyPointWidget* SurveyPointWidget::createWidget3D(Widget3DEventHandler* handler,
                                                     Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new SurveyPointWidget(handler, sceneItemType));
}

SurveyPointWidget::SurveyPointWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : SurfaceTrackingWidget(handler, sceneItemType)
{}

SurveyPointWidget::~SurveyPointWidget()
{
    if (m_labelNode)
        m_labelNode->ReleaseRef();
    m_labelNode = nullptr;
}

void SurveyPointWidget::init()
{
    Mavix::Graphics::QvmCircleNode* head = Mavix::Graphics::QvmCircleNode::createGraphicsNode();
    head->setRadius(kPinRadius);
    head->setFillable(true);
    head->setColor(NodeColors::FromStyle(QStringLiteral("rgba(220, 220, 220, 100%)")));
    Mavix::Graphics::QvmLineSegmentNode* stem = Mavix::Graphics::QvmLineSegmentNode::createGraphicsNode();
    stem->setStartPoint(Hwx::vec3<float>(0.0f, 0.0f, 0.0f));
    stem->setEndPoint(Hwx::vec3<float>(0.0f, 0.0f, kStemLength));
    addGraphicsNode(head);
    addGraphicsNode(stem);
    head->ReleaseRef(); // the node list holds both
    stem->ReleaseRef();

    m_labelNode = QvmMarginTextNode::createGraphicsNode();
    m_labelNode->setFont(L"Arial");
    m_labelNode->setFontSize(kLabelFontSize);
    m_labelNode->setColor(labelTextColor());
    m_labelNode->setBackgroundColor(NodeColors::FromStyle(QStringLiteral("rgba(112, 173, 193, 100%)")));
    m_labelNode->setPosition(m_position);
    attachLabel();
}

void SurveyPointWidget::attachLabel()
{
    m_labelNode->AddVoidAttachment(AttachmentID(), this);
    if (Mavix::Graphics::QvmScene* scene = handlerScene())
        m_labelNode->addToScene(scene, Mavix::Graphics::eSceneItemManipulator);
    m_labelNode->AddRef();
    m_graphicsNodes.push_back(m_labelNode);
}

QvmMarginTextNode* SurveyPointWidget::labelNode() const
{
    return m_labelNode;
}

std::wstring SurveyPointWidget::getLabel() const
{
    return m_label;
}

void SurveyPointWidget::setLabel(std::wstring label)
{
    m_label = std::move(label);
    m_labelNode->setText(m_label);
}

void SurveyPointWidget::clearGraphicsNodes()
{
    IWidget3D::clearGraphicsNodes();
    attachLabel();
}

bool SurveyPointWidget::mouseDown(const Widget3DMouseEvent&)
{
    return true;
}

ADevMatrix SurveyPointWidget::mouseUp(const Widget3DMouseEvent& event)
{
    const ADevMatrix m = SurfaceTrackingWidget::mouseUp(event);
    if (event.button() == Qt::LeftButton && !m_silenced && IsWidgetUnderPixel(*this, m_eventHandler, event.pos()))
        emit surveyPointChanged(m_label, event.pos());
    return m;
}

void SurveyPointWidget::keepLabelAtPosition()
{
    Matrix4f undo(m_labelNode->getLocalMatrix());
    if (!undo.IsEqual(Matrix4f(), 0.0f) && undo.Invert())
        m_labelNode->transformBy(undo);
    m_labelNode->setPosition(m_position);
}

void SurveyPointWidget::transformBy(const ADevMatrix& m, bool aboutPosition)
{
    SurfaceTrackingWidget::transformBy(m, aboutPosition);
    keepLabelAtPosition();
}

void SurveyPointWidget::scaleBy(float factor, const Hwx::vec3<float>& centre)
{
    SurfaceTrackingWidget::scaleBy(factor, centre);
    keepLabelAtPosition();
}

void SurveyPointWidget::setDirection(const Hwx::vec3<float>& direction)
{
    SurfaceTrackingWidget::setDirection(direction);
    keepLabelAtPosition();
}

void SurveyPointWidget::setScale(float scale)
{
    SurfaceTrackingWidget::setScale(scale);
    keepLabelAtPosition();
}

void SurveyPointWidget::colorLabel(const Hwx::vec4<float>& background)
{
    m_labelNode->setColor(labelTextColor());
    m_labelNode->setBackgroundColor(background);
}

void SurveyPointWidget::setColor(const Hwx::vec4<float>& color)
{
    SurfaceTrackingWidget::setColor(color);
    colorLabel(color);
}

void SurveyPointWidget::resetColor()
{
    setColor(m_inactiveColor);
    colorLabel(m_inactiveColor);
}

} // namespace Kvl::UiWidget
