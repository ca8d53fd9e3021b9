/*
 * Turns the inherited flyout command into a plain button whose click publishes through the panel
 * without showing it. The constructor cuts the flyout's signals, routes the click to
 * onExecuteAsync and puts the panel in the viewer service's form. Each click must then pass the
 * thread check and onBeforeExecute before the panel's OnApplyChanges takes over.
 */
#include "PublishToVyzoCommand.h"

#include "PublishToGalleryFlyout.h"

#include <ui_base/flyout/FlyoutBase.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

namespace Kvl::AppEdit {

namespace {

Q_LOGGING_CATEGORY(lcVyzoCommand, "kvl.publish.viewer")

} // namespace

PublishToVyzoCommand::PublishToVyzoCommand(EditableMeshVC* controller, const QString& baseGroupName)
    : PublishToGalleryCommand(controller, baseGroupName)
{
    // The framework's flyout wiring goes: the click itself publishes.
    if (Kvl::UiBase::FlyoutBase* frame = flyout()) {
        disconnect(frame, &Kvl::UiBase::FlyoutBase::ApplyChanges, this, nullptr);
        disconnect(frame, &Kvl::UiBase::FlyoutBase::CloseFlyout, this, nullptr);
    }
    disconnect(this, &QAction::toggled, this, nullptr);
    // Must run before the connect below: afterwards it would remove the new click connection as
    // well.
    disconnect(this, &QAction::triggered, this, nullptr);
    connect(this, &QAction::triggered, this, &PublishToVyzoCommand::onExecuteAsync);
    setCheckable(false);
    setObjectName(commandId());
    if (PublishToGalleryFlyout* content = panel())
        content->SetPublishToVyzo(true);
}

bool PublishToVyzoCommand::onExecuteAsync(bool /*checked*/)
{
    // The questions are modal dialogs: never off the main thread.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qCWarning(lcVyzoCommand) << "Publishing to the viewer service was asked off the main thread: refused.";
        return false;
    }
    if (!onBeforeExecute())
        return false;
    if (PublishToGalleryFlyout* content = panel())
        content->OnApplyChanges();
    // True means the checks here were passed, not that anything was published; it is also the
    // answer when there is no panel.
    return true;
}

} // namespace Kvl::AppEdit
