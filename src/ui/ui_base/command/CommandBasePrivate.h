/*
 * Holds the per-command data behind CommandBase's accessors; with eQoSMain as the default, a new
 * command runs its work inline.
 */
#pragma once

#include <Mavix/Core/EQualityOfService.h>
#include <common_res/String.h>
#include <ui_base/button/ToolButton.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Kvl::UiBase {

class CmdsViewController;
class CommandGroup;

class CommandBasePrivate {
public:
    explicit CommandBasePrivate(CmdsViewController* controller) : viewController(controller) {}

    // Not owned; executeQueued takes a QPointer copy before work leaves the thread.
    CmdsViewController* viewController;
    QString baseGroupName = Kvl::Resource::String::COMMAND_DEFAULT_GROUP;
    bool attached = false;
    // Handed out as a modifiable reference by a const accessor.
    mutable QStringList attachedGroupNames;
    CommandGroup* commandGroup = nullptr;
    Mavix::Core::EQualityOfService executionQoS = Mavix::Core::eQoSMain;
    QPointer<ToolButton> toolButton;
    bool executionNotificationEnabled = false;
    // Indexed by ENotification and grown when a text is set.
    QVector<QString> notificationTexts;
};

} // namespace Kvl::UiBase
