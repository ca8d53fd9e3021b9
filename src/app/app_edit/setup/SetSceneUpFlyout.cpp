/*
 * Turns clicks on the panel into signals and holds no orientation of its own. SetSceneUpCommand
 * listens while it runs, and answers a turn by moving the camera and a change of tool by switching
 * its mode.
 */
#include "SetSceneUpFlyout.h"

#include "ui_SetSceneUpFlyout.h"

#include <ui_base/toolkit/QtUiToolkit.h>

#include <QShowEvent>

namespace Kvl::AppEdit {

SetSceneUpFlyout::SetSceneUpFlyout(QWidget* parent) : QWidget(parent), m_form(std::make_unique<Ui::SetSceneUpFlyout>())
{
    m_form->setupUi(this);
    setObjectName(QStringLiteral("SetSceneUpFlyout"));
    const Kvl::UiBase::QtUiToolkit& toolkit = Kvl::UiBase::QtUiToolkit::Instance();
    m_form->rotateAlongUp_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_quadrel_rotateaxis")));
    m_form->rotateAlongRight_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_quadrel_rotatehorizontal")));
    m_form->rotateAlongFront_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_quadrel_viewaxis")));
    connect(m_form->rotateAlongUp_button, &QToolButton::clicked, this, [this] { emit RotateAlongAxis(0); });
    connect(m_form->rotateAlongRight_button, &QToolButton::clicked, this, [this] { emit RotateAlongAxis(1); });
    connect(m_form->rotateAlongFront_button, &QToolButton::clicked, this, [this] { emit RotateAlongAxis(2); });
    // Qt emits clicked for a person's click but not for setChecked, which is why
    // chooseOrientationTool has to emit ToggleBrush itself.
    connect(m_form->radioButton_brush, &QRadioButton::clicked, this, [this] { emit ToggleBrush(true); });
    connect(m_form->radioButton_orientationTool, &QRadioButton::clicked, this, [this] { emit ToggleBrush(false); });
}

SetSceneUpFlyout::~SetSceneUpFlyout() = default;

void SetSceneUpFlyout::chooseOrientationTool()
{
    m_form->radioButton_orientationTool->setChecked(true);
    m_form->radioButton_brush->setChecked(false);
    emit ToggleBrush(false);
}

void SetSceneUpFlyout::showEvent(QShowEvent* event)
{
    emit FlyoutVisible();
    // Puts the buttons back to the orientation tool, the mode the command also begins in, so a
    // choice left from an earlier showing cannot disagree with it.
    chooseOrientationTool();
    QWidget::showEvent(event);
}

} // namespace Kvl::AppEdit
