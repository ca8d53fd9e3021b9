#pragma once

#include <Mavix/Core/Delegator.h>
#include <Mavix/Core/Dispatch.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/DynamicCommandGroupStateProtocol.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/CmdsViewController.h>

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>

#include <utility>

namespace Kvl::UiToolkit::Testing {

// A plain command with a chosen id.
class PanelCommand : public UiBase::CommandBase {
public:
    PanelCommand(UiBase::CmdsViewController* controller, QString id)
        : UiBase::CommandBase(controller), id(std::move(id))
    {
        setText(this->id);
        setBaseGroupName(QStringLiteral("main"));
    }

    QString commandId() const override { return id; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString id;
};

// A command that owns a dynamic group and reports its phases to a delegate.
class DynamicOwnerCommand : public PanelCommand,
                            public Mavix::Core::Delegator<UiBase::DynamicCommandGroupStateProtocol> {
public:
    using PanelCommand::PanelCommand;
};

// The hosted controller of the tests: a commands view controller whose
// shutdown vote the test chooses.
class HostedController : public UiBase::CmdsViewController {
public:
    explicit HostedController(UiBase::BaseView* view) : UiBase::CmdsViewController(view) {}

    bool canShutdown() override { return allowShutdown; }

    bool allowShutdown = true;
};

struct Hosted {
    UiBase::BaseView* view;
    HostedController* controller;
};

inline Hosted MakeHosted()
{
    auto* view = new UiBase::BaseView();
    return {view, new HostedController(view)};
}

// The command ids of the panel's buttons, sub-toolbars included, in order.
inline QStringList ButtonIds(UiBase::ToolBar* panel)
{
    QStringList ids;
    if (panel == nullptr)
        return ids;
    for (UiBase::ToolButton* button : panel->GetButtonsRecursively())
        ids << button->property(UiBase::ToolButton::COMMANDID_PROPERTY.toLatin1().constData()).toString();
    return ids;
}

// Runs what the event loop would run next: the main queue, posted events and
// deferred deletions.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        Mavix::Core::Testing::drainMainQueue(5000);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace Kvl::UiToolkit::Testing
