#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/commands/EditFlyoutCommand.h>
#include <ui_base/command/CmdMgr.h>

#include <QPointer>

namespace Kvl::AppEdit {

class EditableMeshVC;
class PublishToGalleryFlyout;

// The editor's "Publish to gallery" button: a flyout holding the publish
// panel. Its Apply asks, once per user, for the consent to the publishing
// terms and, every time, whether to publish; then the panel signs in and
// publishes. While a publication runs the edit and document commands (this
// one included) are off, "Publishing ..." is shown and the flyout's Cancel
// stops it; its end is told and closes the flyout.
class KVL_APP_EDIT_EXPORT PublishToGalleryCommand : public EditFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    PublishToGalleryCommand(EditableMeshVC* controller, const QString& baseGroupName);
    ~PublishToGalleryCommand() override;

    PublishToGalleryFlyout* panel() const;

public slots:
    // After the questions, hands the publication to the panel on the main thread.
    bool onExecute(bool checked = false) override;
    bool onExecuteAsync(bool checked) override;
    void onPublishStarted();
    void onPublishEnded(bool published);
    void onCancelRequested();
    void onProjectTitleChanged(bool present);

protected:
    bool onBeforeExecute() override;
    void onSafeBegin() override;
    void onSafeFinalize() override;
    bool event(QEvent* event) override;

private:
    PublishToGalleryCommand(PublishToGalleryFlyout* panel, EditableMeshVC* controller, const QString& baseGroupName);
    // The consent once and the confirmation each time; false when refused.
    bool askToPublish();
    void keepCancelReachable();

    QPointer<PublishToGalleryFlyout> m_panel;
    Kvl::UiBase::CmdMgr::ContextToken m_publishingContext = 0;
    bool m_contextPushed = false;
};

} // namespace Kvl::AppEdit
