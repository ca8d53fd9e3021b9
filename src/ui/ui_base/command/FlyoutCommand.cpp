#include "FlyoutCommand.h"

#include "FlyoutCommandPrivate.h"

#include <Mavix/Core/Dispatch.h>
#include <common_res/String.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/view/CmdsViewController.h>

#include <QEvent>
#include <QMetaObject>
#include <QString>
#include <QToolButton>

#include <memory>

namespace Kvl::UiBase {

FlyoutCommand::FlyoutCommand(QWidget* flyoutWidget, CmdsViewController* controller)
    : CommandBase(controller), d(std::make_unique<FlyoutCommandPrivate>(flyoutWidget))
{
    enableExecutionNotification(true);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    connectFlyout();
}

FlyoutCommand::~FlyoutCommand()
{
    QObject::disconnect(this, nullptr, this, nullptr);
    d->flyoutWidget = nullptr;
}

void FlyoutCommand::connectFlyout()
{
    FlyoutBase* panel = qobject_cast<FlyoutBase*>(d->flyoutWidget.data());
    if (panel == nullptr)
        return;
    // Apply runs the ordinary execution with false, through the virtual slot.
    connect(panel, &FlyoutBase::ApplyChanges, this, [this]() { onExecute(false); });
    connect(panel, &FlyoutBase::CloseFlyout, this, &FlyoutCommand::onFinalize);
    connect(panel, &FlyoutBase::ESCKeyReleased, this, &FlyoutCommand::onESCKeyReleased);
    if (!panel->IsResetButtonVisible())
        return;
    QWidget* mainPanel = panel->MainPanel();
    if (mainPanel != nullptr && mainPanel->metaObject()->indexOfSignal("ResetValues()") >= 0)
        connect(panel, SIGNAL(ResetValues()), mainPanel, SIGNAL(ResetValues()));
    else
        qWarning("Flyout \"%s\": its main panel declares no ResetValues() signal; reset reaches the "
                 "command only.",
                 qPrintable(panel->Title()));
    connect(panel, &FlyoutBase::ResetValues, this, &FlyoutCommand::onReset);
}

FlyoutBase* FlyoutCommand::flyout() const
{
    return qobject_cast<FlyoutBase*>(simpleFlyout());
}

QWidget* FlyoutCommand::simpleFlyout() const
{
    return d->flyoutWidget;
}

bool FlyoutCommand::isSimpleFlyout() const
{
    return qobject_cast<FlyoutBase*>(d->flyoutWidget.data()) == nullptr;
}

bool FlyoutCommand::isActive() const
{
    return d->active;
}

void FlyoutCommand::setIsActive(bool active)
{
    d->active = active;
}

QStringList FlyoutCommand::commandTags() const
{
    return CommandBase::commandTags() << Kvl::Resource::String::TAG_FLYOUT;
}

bool FlyoutCommand::event(QEvent* event)
{
    if (event != nullptr && event->type() == QEvent::ActionChanged) {
        if (FlyoutBase* panel = flyout())
            panel->setEnabled(isEnabled());
    }
    return CommandBase::event(event);
}

bool FlyoutCommand::onExecute(bool checked)
{
    if (!onBeforeExecute())
        return false;
    return CommandBase::onExecute(checked);
}

void FlyoutCommand::onTriggered(bool checked)
{
    if (isCheckable())
        return;
    emit toBeTriggered(checked);
    onBegin();
}

void FlyoutCommand::onToggled(bool checked)
{
    if (!isCheckable())
        return;
    emit toBeToggled(checked);
    if (checked)
        onBegin();
    else
        onFinalize();
}

// A second begin while open is ignored: it would push a second context that
// the single finalize could not balance.
void FlyoutCommand::onBegin()
{
    if (d->open)
        return;
    d->open = true;
    CmdsViewController* controller = getViewController();
    if (!isSimpleFlyout() && controller != nullptr) {
        d->contextToken = controller->pushContext(getBeginCommandContext());
        d->contextPushed = true;
    }
    broadcast(&CommandStateProtocol::commandBegan, static_cast<CommandBase*>(this));

    FlyoutBase* panel = flyout();
    if (panel == nullptr)
        return;
    // A begin caused by a click on the button itself needs no second click.
    auto* button = qobject_cast<ToolButton*>(panel->ToolButton());
    if (button != nullptr && !button->ClickedHandlerRequested())
        QMetaObject::invokeMethod(button, "OnClicked", Qt::QueuedConnection, Q_ARG(bool, false));
}

// Only a begun command is finalized, and it takes back exactly the context it
// pushed, so that a second close cannot pop a context another operation pushed.
void FlyoutCommand::onFinalize()
{
    if (!d->open)
        return;
    d->open = false;
    CmdsViewController* controller = getViewController();
    if (d->contextPushed && controller != nullptr) {
        keepCheckedStateInSavedContexts(*controller);
        controller->popContext(d->contextToken);
    }
    d->contextPushed = false;
    broadcast(&CommandStateProtocol::commandEnded, static_cast<CommandBase*>(this));
}

// The context saved at the begin holds this command switched on; restoring
// it as saved would switch a checkable command on again, and so begin it anew.
// The update is queued before the pop, behind the push that saved the context.
void FlyoutCommand::keepCheckedStateInSavedContexts(CmdsViewController& controller)
{
    if (!isCheckable())
        return;
    const std::weak_ptr<CmdMgr> manager = static_cast<CmdMgr&>(controller).weak_from_this();
    const QString id = commandId();
    const CommandState state(State::Unchanged, State(isChecked()));
    (void)Mavix::Core::dispatchAsync(
        [manager, id, state]() {
            if (const std::shared_ptr<CmdMgr> live = manager.lock())
                live->updateContextInStack(id, state);
        },
        Mavix::Core::eQoSMain);
}

void FlyoutCommand::onReset() {}

void FlyoutCommand::onExitCommand()
{
    QWidget* widget = simpleFlyout();
    if (widget == nullptr || !d->active || !widget->isVisible())
        return;
    if (FlyoutBase* panel = qobject_cast<FlyoutBase*>(widget)) {
        panel->CloseMe();
        return;
    }
    widget->setVisible(false);
    onFinalize();
}

void FlyoutCommand::onESCKeyReleased() {}

CommandContext FlyoutCommand::getBeginCommandContext() const
{
    return CommandContext();
}

bool FlyoutCommand::onBeforeExecute()
{
    return true;
}

} // namespace Kvl::UiBase
