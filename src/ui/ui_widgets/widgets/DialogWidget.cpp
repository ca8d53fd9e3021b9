/*
 * Draws a small sphere that moves with a left drag and runs a modal dialog on a left double click.
 * A press is stored in m_pressEvent, mouseMove acts only while it is held, and mouseUp clears it.
 * The dialog sits in a QPointer, which turns null if something else deletes it, so the methods
 * here look at it afresh.
 */
#include "DialogWidget.h"

#include "WidgetDialog.h"

#include <Mavix/Graphics/QvmSphereNode.h>

namespace Kvl::UiWidget {

namespace {
constexpr float kHandleRadius = 0.1f;
} // namespace

DialogWidget* DialogWidget::createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new DialogWidget(handler, sceneItemType));
}

DialogWidget::DialogWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

DialogWidget::~DialogWidget()
{
    // Deleting null does nothing, so a dialog that has already gone needs no check.
    delete m_dialog.data();
}

void DialogWidget::init()
{
    auto* sphere = Mavix::Graphics::QvmSphereNode::createGraphicsNode();
    sphere->setRadius(kHandleRadius);
    addGraphicsNode(sphere);
    sphere->ReleaseRef(); // the node list holds it
}

bool DialogWidget::mouseEnter(const Widget3DMouseEvent&)
{
    setColor(getHighlightColor());
    return false;
}

bool DialogWidget::mouseLeave(const Widget3DMouseEvent&)
{
    setColor(getInactiveColor());
    return false;
}

bool DialogWidget::mouseDown(const Widget3DMouseEvent& event)
{
    m_pressEvent = std::make_unique<Widget3DMouseEvent>(event);
    // The stored press carries the widget's own position instead of the spot on the sphere that
    // was hit.
    m_pressEvent->hitPoint = getPosition();
    return true;
}

Hwx::Objects::ADevMatrix DialogWidget::mouseMove(const Widget3DMouseEvent& event)
{
    if (m_pressEvent && (event.buttons() & Qt::LeftButton))
        return IWidget3D::mouseMove(event);
    return Hwx::Objects::ADevMatrix::Identity();
}

Hwx::Objects::ADevMatrix DialogWidget::mouseUp(const Widget3DMouseEvent& event)
{
    // With the press cleared first, the mouseMove below returns the identity, so the release
    // itself adds no movement.
    m_pressEvent.reset();
    return mouseMove(event);
}

Hwx::Objects::ADevMatrix DialogWidget::mouseDoubleClick(const Widget3DMouseEvent& event)
{
    if (m_dialog.isNull() || !(event.buttons() & Qt::LeftButton))
        return Hwx::Objects::ADevMatrix::Identity();
    // The modal loop may delete this widget or its dialog: look again before touching either.
    QPointer<DialogWidget> self(this);
    // This second guard follows the dialog being run, even if m_dialog is given another one
    // meanwhile.
    QPointer<QDialog> dialog(m_dialog);
    dialog->move(event.globalPos());
    dialog->exec();
    if (!self.isNull() && !dialog.isNull() && !isSilenced())
        emit widgetDialogOpened();
    return Hwx::Objects::ADevMatrix::Identity();
}

void DialogWidget::attachDialog(QDialog* dialog)
{
    // Attaching the current dialog again must stop here, or the delete below would destroy the
    // dialog just passed in.
    if (dialog == m_dialog.data())
        return;
    QDialog* previous = m_dialog.data();
    m_dialog = dialog;
    delete previous;
}

QDialog* DialogWidget::getDialog() const
{
    return m_dialog.data();
}

void DialogWidget::setField(const QString& name, const QString& value)
{
    // The cast gives null both for no dialog and for a dialog of another kind; either way a new
    // form takes its place.
    auto* form = dynamic_cast<WidgetDialog*>(m_dialog.data());
    if (form == nullptr) {
        form = new WidgetDialog();
        attachDialog(form);
    }
    form->setLabeledField(name, value);
    if (!isSilenced())
        emit widgetFieldChanged(name, value);
}

QString DialogWidget::getField(const QString& name) const
{
    const auto* form = dynamic_cast<const WidgetDialog*>(m_dialog.data());
    return form != nullptr ? form->getLabeledField(name) : QString();
}

} // namespace Kvl::UiWidget
