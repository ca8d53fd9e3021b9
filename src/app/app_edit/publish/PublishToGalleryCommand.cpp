/*
 * Links the flyout's buttons to the publish panel and shows the panel's progress in the editor.
 * Apply passes through onBeforeExecute, which asks the questions, to onExecute, which calls the
 * panel. The panel answers by signals: onPublishStarted pushes a command context and reveals
 * Cancel, and onPublishEnded undoes both and closes the flyout. The panel is held by a QPointer,
 * because the flyout may destroy it before the command goes.
 */
#include "PublishToGalleryCommand.h"

#include "PublishTermsOfService.h"
#include "PublishToGalleryFlyout.h"
#include "PublishToGalleryTermsOfUse.h"

#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/dialog/ENotificationFadeOption.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QEvent>
#include <QSettings>

namespace Kvl::AppEdit {

namespace {

namespace S = Kvl::Resource::String;

constexpr int kNotificationMs = 3000;

bool HasConsent()
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    // Until an answer has been stored, the configured default decides.
    return settings
        .value(Kvl::Utilities::CFG_ELEM_PUBLISH_TO_VYZO_TOS, Kvl::Utilities::CFG_ELEM_PUBLISH_TO_VYZO_TOS_DEFAULT_VALUE)
        .toBool();
}

void StoreConsent()
{
    QSettings settings;
    // The group and key must match those in HasConsent, or the question would return every time.
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    settings.setValue(Kvl::Utilities::CFG_ELEM_PUBLISH_TO_VYZO_TOS, true);
}

} // namespace

// The panel is made before the delegated constructor runs because the base class needs the flyout
// that holds it. It gets no scene of its own and uses the one of the view set below.
PublishToGalleryCommand::PublishToGalleryCommand(EditableMeshVC* controller, const QString& baseGroupName)
    : PublishToGalleryCommand(new PublishToGalleryFlyout(nullptr), controller, baseGroupName)
{}

PublishToGalleryCommand::PublishToGalleryCommand(PublishToGalleryFlyout* panel, EditableMeshVC* controller,
                                                 const QString& baseGroupName)
    : EditFlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(S::MESH_PUBLISH_TO_GALLERY_BUTTON_TEXT, panel,
                                                                          nullptr, true, false, true, false),
                        controller),
      m_panel(panel)
{
    if (controller != nullptr)
        panel->SetMeshView(controller->getView());
    // Connected once, for as long as both objects live. Connecting again at each start would run
    // the handlers several times for one publication.
    connect(panel, &PublishToGalleryFlyout::PublishInitiated, this, &PublishToGalleryCommand::onPublishStarted);
    connect(panel, &PublishToGalleryFlyout::PublishCompleted, this, &PublishToGalleryCommand::onPublishEnded);

    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_publishgallery")));
    setText(S::MESH_PUBLISH_TO_GALLERY_BUTTON_TEXT);
    setToolTip(S::MESH_PUBLISH_TO_GALLERY_TOOLTIP);
    if (Kvl::UiBase::FlyoutBase* frame = flyout()) {
        frame->SetApplyButtonText(S::MESH_PUBLISH_TO_GALLERY_BUTTON_TEXT);
        frame->SetCancelButtonText(S::CANCEL_BUTTON_TEXT);
        // Hidden but while a publication runs, when it stops that publication.
        connect(frame, &Kvl::UiBase::FlyoutBase::CancelChanges, this, &PublishToGalleryCommand::onCancelRequested);
    }
    setBaseGroupName(baseGroupName);
}

PublishToGalleryCommand::~PublishToGalleryCommand()
{
    // Stops the panel's signals before this part of the object is gone; the pointer is null if the
    // panel was destroyed first.
    if (m_panel)
        disconnect(m_panel, nullptr, this, nullptr);
}

PublishToGalleryFlyout* PublishToGalleryCommand::panel() const
{
    return m_panel;
}

void PublishToGalleryCommand::onSafeBegin()
{
    EditFlyoutCommand::onSafeBegin();
    (void)safeConnect(m_panel, SIGNAL(HaveProjectTitle(bool)), this, SLOT(onProjectTitleChanged(bool)));
    if (m_panel)
        m_panel->setFocus();
    // Apply stays off until the panel reports a title through onProjectTitleChanged.
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->SetApplyButtonEnabled(false);
}

void PublishToGalleryCommand::onSafeFinalize() {}

void PublishToGalleryCommand::onProjectTitleChanged(bool present)
{
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->SetApplyButtonEnabled(present);
}

bool PublishToGalleryCommand::onBeforeExecute()
{
    // The questions come last, so nobody is asked to confirm a publication that could not start
    // anyway.
    if (!EditFlyoutCommand::onBeforeExecute() || !m_panel || m_panel->IsPublishing())
        return false;
    return askToPublish();
}

bool PublishToGalleryCommand::askToPublish()
{
    // The dialogs' clicks must not reach the tool button's own handler; it
    // gets it back once they are answered.
    auto* button = qobject_cast<Kvl::UiBase::ToolButton*>(flyout() != nullptr ? flyout()->ToolButton() : nullptr);
    if (button != nullptr)
        button->SuppressClickedHandler(true);
    // Each return below must call this first, or the tool button would go on ignoring clicks.
    const auto release = [button]() {
        if (button != nullptr)
            button->SuppressClickedHandler(false);
    };
    QWidget* view = getView();
    // Only an accepted consent is stored, so a refusal brings the dialog back at the next Apply.
    // Answering No to the confirmation afterwards does not take the stored consent back.
    if (!HasConsent()) {
        PublishTermsOfService consent(view);
        if (consent.exec() != QDialog::Accepted) {
            release();
            return false;
        }
        StoreConsent();
    }
    const int answer =
        Kvl::UiBase::TaskDialog::showWidget(view, new PublishToGalleryTermsOfUse(), false,
                                            Kvl::UiToolkit::EDialogButtons_NoYes, Kvl::UiToolkit::EDialogIcon_NoIcon);
    release();
    // Anything but Yes counts as a refusal.
    return answer == Kvl::UiToolkit::EDialogResult_Yes;
}

bool PublishToGalleryCommand::onExecute(bool checked)
{
    if (!EditFlyoutCommand::onExecute(checked))
        return false;
    if (m_panel)
        m_panel->OnApplyChanges();
    // True means that the panel was called, not that the model was published; the outcome arrives
    // later in onPublishEnded.
    return true;
}

// The publication is the panel's, on its own worker.
bool PublishToGalleryCommand::onExecuteAsync(bool /*checked*/)
{
    return true;
}

void PublishToGalleryCommand::onPublishStarted()
{
    auto* manager = dynamic_cast<Kvl::UiBase::CmdMgr*>(Kvl::UiBase::CommandBase::getViewController());
    // There is room for one token only. The flag prevents a second push from overwriting it, which
    // would leave the first context impossible to pop.
    if (manager != nullptr && !m_contextPushed) {
        m_publishingContext = manager->pushContext(getExecutionCommandContext());
        m_contextPushed = true;
    }
    if (Kvl::UiToolkit::MeshViewController* controller = getViewController())
        controller->showNotification(tr("Publishing ..."), Kvl::UiBase::ENotificationFadeOption_FadeInPulse,
                                     kNotificationMs, false);
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->SetCancelButtonVisible(true);
    keepCancelReachable();
}

bool PublishToGalleryCommand::event(QEvent* event)
{
    // The base class goes first, because its handling of the change may switch the flyout off
    // again. QAction sends ActionChanged when its enabled state changes, so Cancel is put back
    // within reach after each such change.
    const bool handled = EditFlyoutCommand::event(event);
    if (event != nullptr && event->type() == QEvent::ActionChanged)
        keepCancelReachable();
    return handled;
}

// The flyout follows the command, which is off while it publishes; only its
// Cancel (and its close button) stay in reach then.
void PublishToGalleryCommand::keepCancelReachable()
{
    Kvl::UiBase::FlyoutBase* frame = flyout();
    if (frame == nullptr || !m_panel || !m_panel->IsPublishing())
        return;
    // The order matters: the frame is enabled as a whole, then Apply and the panel are switched
    // off one by one. In Qt a child disabled explicitly stays off while its parent is enabled.
    frame->setEnabled(true);
    frame->SetApplyButtonEnabled(false);
    m_panel->setEnabled(false);
}

void PublishToGalleryCommand::onCancelRequested()
{
    // A Cancel that arrives when nothing is running is ignored.
    if (m_panel && m_panel->IsPublishing())
        m_panel->CancelPublication();
}

void PublishToGalleryCommand::onPublishEnded(bool published)
{
    if (Kvl::UiToolkit::MeshViewController* controller = getViewController()) {
        // The signal carries only published or not. The panel stores its result before emitting
        // it, so a cancellation can be told from a failure here.
        const bool cancelled = m_panel && m_panel->LastResult().cancelled;
        const QString told = published   ? tr("Model published")
                             : cancelled ? QString(S::MESH_PUBLISH_NOTIFICATION_CANCELLED)
                                         : tr("Publish failed");
        controller->showNotification(told, Kvl::UiBase::ENotificationFadeOption_FadeOutOnly, kNotificationMs, false);
    }
    auto* manager = dynamic_cast<Kvl::UiBase::CmdMgr*>(Kvl::UiBase::CommandBase::getViewController());
    // Popped only if onPublishStarted really pushed, since a manager may not have been found then.
    // The flag is cleared in either case, ready for the next publication.
    if (manager != nullptr && m_contextPushed)
        manager->popContext(m_publishingContext);
    m_contextPushed = false;
    // Undoes the disabling done by keepCancelReachable, so the form can be used when the flyout
    // opens again.
    if (m_panel)
        m_panel->setEnabled(true);
    if (Kvl::UiBase::FlyoutBase* frame = flyout()) {
        frame->SetCancelButtonVisible(false);
        // The panel shows its own result dialog after this handler returns, so the flyout closes
        // first.
        frame->CloseMe();
    }
}

} // namespace Kvl::AppEdit
