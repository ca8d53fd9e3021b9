#pragma once

#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/FlyoutCommand.h>
#include <ui_base/toolbar/ToolBar.h>

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>

namespace Kvl::UiBase::Testing {

// A plain command with a chosen id, shown in the panel of its base group.
class TestCommand : public CommandBase {
public:
    explicit TestCommand(QString id, QString baseGroup = QStringLiteral("main"), bool checkable = false)
        : id_(std::move(id))
    {
        setBaseGroupName(baseGroup);
        setCheckable(checkable);
        setText(id_);
    }

    QString commandId() const override { return id_; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString id_;
};

// A flyout command whose flyout is a plain widget.
class TestFlyoutCommand : public FlyoutCommand {
public:
    TestFlyoutCommand(QString id, QWidget* flyout, QString baseGroup = QStringLiteral("main"))
        : FlyoutCommand(flyout), id_(std::move(id))
    {
        setBaseGroupName(baseGroup);
        setText(id_);
    }

    QString commandId() const override { return id_; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString id_;
};

inline std::shared_ptr<CommandGroup> MakeGroup(const QString& name, const QString& baseGroup = QStringLiteral("main"))
{
    std::shared_ptr<CommandGroup> group(new CommandGroup(QString(), name, name));
    group->setBaseGroupName(baseGroup);
    return group;
}

// Delivers posted events, queued calls and deferred deletions.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace Kvl::UiBase::Testing
