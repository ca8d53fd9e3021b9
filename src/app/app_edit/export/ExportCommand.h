#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/commands/EditFlyoutCommand.h>
#include <app_edit/export/ExportKind.h>
#include <app_service/service/documents/DocumentStatus.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QTimer;

namespace Mavix::Graphics {
class IExportTool;
class ITransferMapTool;
class QvmScene;
} // namespace Mavix::Graphics

namespace Kvl::Services {
class ExportParameters;
}

namespace Kvl::AppEdit {

class EditableMeshVC;
class ExportFlyout;

// The buttons of the editor's export group: a flyout whose Export asks for the
// target, builds the parameters from the flyout on the main thread and runs
// the document service's export from the command's worker. The worker waits
// for the export's end, or not at all when the export was not accepted, and
// the result is shown on the main thread: a failed or refused export names
// its file and leaves the target folder as it was. While an export runs the
// edit and document commands (close, open, save, the edits) are disabled.
class KVL_APP_EDIT_EXPORT ExportCommand : public EditFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    // Starts an export and answers whether it was accepted; only an accepted
    // export calls the handler, once.
    using ExportRunner = std::function<bool(Mavix::Graphics::QvmScene* scene, const Kvl::Services::ExportParameters*,
                                            const std::function<void(Kvl::Services::DocumentStatus)>& handler)>;

    ExportCommand(EditableMeshVC* controller, ExportKind kind);
    ~ExportCommand() override;

    // Replaces the document service's export, for tests; an empty runner
    // restores it.
    static void setExportRunner(ExportRunner runner);

    ExportKind kind() const;
    ExportFlyout* content() const;
    // The reason of the last failed or refused export; empty after a success.
    QString lastFailure() const;
    bool keyRelease(QKeyEvent* event) override;

signals:
    void MeshExportCompleted(bool succeeded);
    void StopPreview();

public slots:
    bool onExecuteAsync(bool checked) override;
    void OnMeshExportUpdate(Mavix::Graphics::IExportTool* tool);
    void onMeshExportCompleted(bool succeeded);
    void PollProgress();

protected:
    bool onBeforeExecute() override;
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    struct Pending;

    ExportCommand(ExportFlyout* content, EditableMeshVC* controller, ExportKind kind);
    void showFailure(const QString& reason);

    QPointer<ExportFlyout> m_content;
    Mavix::Graphics::ITransferMapTool* m_polledTool = nullptr;
    QTimer* m_progressTimer = nullptr;
    ExportKind m_kind;
    bool m_restorePerspective = false;
    std::unique_ptr<Pending> m_pending;
    QString m_lastFailure;
};

// The five kinds, each under its own id.
class KVL_APP_EDIT_EXPORT ExportModelCommand : public ExportCommand {
    Q_OBJECT
    COMMAND_ID
public:
    explicit ExportModelCommand(EditableMeshVC* controller);
};

class KVL_APP_EDIT_EXPORT ExportTemplateCommand : public ExportCommand {
    Q_OBJECT
    COMMAND_ID
public:
    explicit ExportTemplateCommand(EditableMeshVC* controller);
};

class KVL_APP_EDIT_EXPORT ExportOptionCommand : public ExportCommand {
    Q_OBJECT
    COMMAND_ID
public:
    explicit ExportOptionCommand(EditableMeshVC* controller);

protected:
    // The grid is shown while the flyout is open.
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
};

class KVL_APP_EDIT_EXPORT ExportImageCommand : public ExportCommand {
    Q_OBJECT
    COMMAND_ID
public:
    explicit ExportImageCommand(EditableMeshVC* controller);
};

class KVL_APP_EDIT_EXPORT ExportVideoCommand : public ExportCommand {
    Q_OBJECT
    COMMAND_ID
public:
    explicit ExportVideoCommand(EditableMeshVC* controller);
};

} // namespace Kvl::AppEdit
