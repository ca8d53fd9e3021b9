/*
 * Puts one text node inside a group and forwards text, font and colour calls to it. Both position
 * setters and the setConstantScreenSize overloads end in anchorAt, which writes one billboard to
 * the group and the text alike. The text child exists only after init, so the factories must be
 * used and init must run before the other setters and getters touch it.
 */
#include "QvmMarginTextNode.h"

#include "NodeCreation.h"

#include <cmath>

namespace Kvl::UiWidget {

using namespace Mavix::Graphics;
using Vec3 = Hwx::vec3<float>;

namespace {

// Raised by the constructor and lowered by the destructor; a plain int without locking, so it
// counts correctly only on one thread.
int g_liveMarginTexts = 0;

// Pixels right of and above the anchor.
const Vec3 kMargin(10.0f, -10.0f, 0.0f);

} // namespace

const Hwx::Objects::Intern& QvmMarginTextNode::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmMarginTextNode");
    return id;
}

QvmMarginTextNode* QvmMarginTextNode::createGraphicsNode()
{
    return NodeCreation::Initialised(new QvmMarginTextNode);
}

QvmMarginTextNode* QvmMarginTextNode::createAndAddGraphicsNode(IScene* scene, SceneItemType type)
{
    return NodeCreation::InScene(&QvmMarginTextNode::createGraphicsNode, scene, type);
}

int QvmMarginTextNode::NetObjectCount()
{
    return g_liveMarginTexts;
}

void QvmMarginTextNode::IncreaseNetObjectCount()
{
    ++g_liveMarginTexts;
}

void QvmMarginTextNode::DecreaseNetObjectCount()
{
    --g_liveMarginTexts;
}

const char* QvmMarginTextNode::ClassName() const
{
    return "QvmMarginTextNode";
}

void* QvmMarginTextNode::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGroupNode::GetInterface(key);
}

QvmMarginTextNode::QvmMarginTextNode()
{
    IncreaseNetObjectCount();
}

QvmMarginTextNode::~QvmMarginTextNode()
{
    DecreaseNetObjectCount();
}

void QvmMarginTextNode::init()
{
    QvmGroupNode::init();
    m_text = QvmText2dNode::createGraphicsNode();
    m_text->removeBillboard();
    NodeCreation::AdoptChild(*this, m_text);
    // The qualified call picks the QvmGraphicsNode version of setPosition, so the margin goes into
    // the child's own transform.
    m_text->QvmGraphicsNode::setPosition(kMargin);
    Hwx::Graphics::Billboard billboard;
    billboard.FixedScaleFactor = 1.0f;
    billboard.FaceCamera = true;
    billboard.ConstantScreenSize = true;
    setBillboard(billboard);
    m_text->setBillboard(billboard);
}

void QvmMarginTextNode::anchorAt(const Vec3& anchor)
{
    // A NaN or infinite coordinate leaves the previous anchor in force.
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(anchor.z))
        return;
    // Starts from the billboard in use, so the scale and screen-size settings from init survive; a
    // fresh one would lose them.
    const Hwx::Graphics::Billboard* current = getBillboard();
    Hwx::Graphics::Billboard billboard = current != nullptr ? *current : Hwx::Graphics::Billboard();
    billboard.AnchorPosition = anchor;
    billboard.UseScreenPosition = false;
    setBillboard(billboard);
    // The child needs the same billboard as the group, or the two would be anchored at different
    // points.
    m_text->setBillboard(billboard);
}

void QvmMarginTextNode::setPosition(const Vec3& anchor)
{
    anchorAt(anchor);
}

void QvmMarginTextNode::setConstantScreenSize(int, float, const Vec3& anchor)
{
    anchorAt(anchor);
}

void QvmMarginTextNode::setConstantScreenSize(int, float)
{
    anchorAt(getPosition());
}

void QvmMarginTextNode::setColor(const Hwx::vec4<float>& color)
{
    QvmGroupNode::setColor(color); // reaches the text child
}

Hwx::vec4<float> QvmMarginTextNode::getColor() const
{
    return m_text->getColor();
}

void QvmMarginTextNode::setFontSize(float points)
{
    // Sizes are whole points, halves rounded away from zero: 11.5 is stored as 12, and getFontSize
    // then gives 12.0. NaN and infinity are ignored.
    if (std::isfinite(points))
        m_text->setFontSize(int(std::lround(points)));
}

float QvmMarginTextNode::getFontSize() const
{
    return float(m_text->getFontSize());
}

void QvmMarginTextNode::setText(const std::wstring& text)
{
    m_text->setText(QString::fromStdWString(text));
}

std::wstring QvmMarginTextNode::getText() const
{
    return m_text->getText().toStdWString();
}

void QvmMarginTextNode::setFont(const std::wstring& family)
{
    m_text->setFont(QString::fromStdWString(family));
}

std::wstring QvmMarginTextNode::getFont() const
{
    return m_text->getFont().toStdWString();
}

void QvmMarginTextNode::setBackgroundColor(const Hwx::vec4<float>& color)
{
    m_text->setBackgroundColor(color);
}

Hwx::vec4<float> QvmMarginTextNode::getBackgroundColor() const
{
    return m_text->getBackgroundColor();
}

// The pointer is borrowed: no reference is added for the caller.
QvmText2dNode* QvmMarginTextNode::textNode() const
{
    return m_text;
}

} // namespace Kvl::UiWidget
