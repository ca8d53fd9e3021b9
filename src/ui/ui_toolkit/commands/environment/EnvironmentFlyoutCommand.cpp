/*
 * Sets up the environment controls in a fixed order: the form goes to the base class, the toggle
 * is made and registered, and then the two are connected. After that this command takes no part in
 * the traffic, which runs directly between form and toggle. Both are held through QPointer, so the
 * accessors return null once either object is destroyed.
 */
#include "EnvironmentFlyoutCommand.h"

#include "EnvironmentFlyout.h"
#include "EnvironmentToggleCommand.h"

#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshViewController.h>

namespace Kvl::UiToolkit {

EnvironmentFlyoutCommand::EnvironmentFlyoutCommand(MeshViewController* controller)
    : MeshFlyoutCommand(new EnvironmentFlyout(), controller)
{
    m_form = qobject_cast<EnvironmentFlyout*>(simpleFlyout());
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_space")));
    setText(Kvl::Resource::String::ENVIRONMENT_TOGGLE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::ENVIRONMENT_TOGGLE_TOOLTIP);
    setCheckable(false);
    // Its constructor already makes the four choices and offers them to the controller, so they
    // are registered ahead of the toggle itself.
    auto* toggle = new EnvironmentToggleCommand(controller);
    if (controller == nullptr || controller->addCommand(toggle) == nullptr) {
        // Not registered, nobody would own it: it goes, and the form stays unwired.
        qWarning("Environment flyout: the controller refused the environment toggle; the form stays unwired");
        // An expired weak pointer means that no shared_ptr owns the toggle, so it can be deleted
        // here; with an owner, this would destroy it twice.
        if (toggle->weak_from_this().expired())
            delete toggle;
        return;
    }
    m_toggle = toggle;
    wire(toggle);
}

EnvironmentFlyoutCommand::~EnvironmentFlyoutCommand()
{
    // A form with a parent is deleted by that parent, and one already destroyed reads as null
    // here, so it is deleted once in each case.
    if (m_form && m_form->parent() == nullptr)
        delete m_form.data();
}

EnvironmentFlyout* EnvironmentFlyoutCommand::form() const
{
    return m_form.data();
}

EnvironmentToggleCommand* EnvironmentFlyoutCommand::toggle() const
{
    return m_toggle.data();
}

void EnvironmentFlyoutCommand::wire(EnvironmentToggleCommand* toggle)
{
    EnvironmentFlyout* form = m_form.data();
    if (form == nullptr)
        return;
    // Signal to signal: a click on the box button passes through the toggle to the box command's
    // onExecute. The toggle's update then sends setBoundingBoxChecked(true) back, which the button
    // already shows, so the round ends there.
    connect(form, SIGNAL(ToggleBoundingBox(bool)), toggle, SIGNAL(ToggleBoundingBox(bool)));
    connect(form, SIGNAL(ToggleGroundShadow(bool)), toggle, SIGNAL(ToggleGroundShadow(bool)));
    connect(form, SIGNAL(ToggleCoordinateGrid(bool)), toggle, SIGNAL(ToggleCoordinateGrid(bool)));
    connect(form, SIGNAL(ToggleNothingness(bool)), toggle, SIGNAL(ToggleNothingness(bool)));
    // These connections are matched as text at run time: a renamed signal or changed parameter
    // still compiles, but its connection fails with a warning.
    connect(toggle, SIGNAL(setBoundingBoxChecked(bool)), form, SLOT(setBoundingBoxChecked(bool)));
    connect(toggle, SIGNAL(setGroundShadowChecked(bool)), form, SLOT(setGroundShadowChecked(bool)));
    connect(toggle, SIGNAL(setCoordinateGridChecked(bool)), form, SLOT(setCoordinateGridChecked(bool)));
    connect(toggle, SIGNAL(setNothingnessChecked(bool)), form, SLOT(setNothingnessChecked(bool)));
    connect(toggle, SIGNAL(setBoundingBoxEnabled(bool)), form, SLOT(setBoundingBoxEnabled(bool)));
    connect(toggle, SIGNAL(setGroundShadowEnabled(bool)), form, SLOT(setGroundShadowEnabled(bool)));
    connect(toggle, SIGNAL(setCoordinateGridEnabled(bool)), form, SLOT(setCoordinateGridEnabled(bool)));
    connect(toggle, SIGNAL(setNothingnessEnabled(bool)), form, SLOT(setNothingnessEnabled(bool)));
}

bool EnvironmentFlyoutCommand::onExecuteAsync(bool)
{
    return true;
}

void EnvironmentFlyoutCommand::onSafeBegin() {}

void EnvironmentFlyoutCommand::onSafeFinalize() {}

} // namespace Kvl::UiToolkit
