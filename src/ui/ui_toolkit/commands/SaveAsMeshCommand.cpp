/*
 * Saves the view's document under a name the user picks. The checks run from cheap to intrusive:
 * first a controller, then a document for the scene, and only then the question for a target. Each
 * early exit answers false and leaves the controller uncalled.
 */
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/SaveAsMeshCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>

namespace Kvl::UiToolkit {

namespace Str = Kvl::Resource::String;

namespace {

QString AskWithDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

// One chooser serves every command of this class; it starts as the dialog and is swapped through
// the returned reference.
SaveAsMeshCommand::FileChooser& Chooser()
{
    static SaveAsMeshCommand::FileChooser chooser = AskWithDialog;
    return chooser;
}

} // namespace

SaveAsMeshCommand::SaveAsMeshCommand(MeshViewController* controller) : DocumentCommand(controller)
{
    setObjectName(className());
    // The platform's key for "save as" where it has one; a desktop without
    // one (a bare X server, many remote sessions) gets the usual Ctrl+Shift+S.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    if (keys.isEmpty())
        keys.append(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Sets the whole list, so each key the platform binds to "save as" triggers the command, not
    // just the first.
    setShortcuts(keys);
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_saveas")));
    setText(Str::FILE_MENU_ITEM_SAVEAS_TEXT);
    setToolTip(Str::FILE_MENU_ITEM_SAVEAS_TOOLTIP);
}

SaveAsMeshCommand::~SaveAsMeshCommand() = default;

void SaveAsMeshCommand::setFileChooser(FileChooser chooser)
{
    // An empty std::function would throw std::bad_function_call when invoked, so the dialog takes
    // its place.
    Chooser() = chooser ? std::move(chooser) : FileChooser(AskWithDialog);
}

QString SaveAsMeshCommand::startFolder()
{
    return modelStartFolder();
}

bool SaveAsMeshCommand::onExecuteAsync(bool)
{
    MeshViewController* controller = getViewController();
    if (controller == nullptr)
        return false;
    // Asking for a target that nothing would be written to misleads.
    if (!Kvl::Services::DocumentService::GetInstance().getDocumentbyScene(getScene3D())) {
        // Parented to the view, like the file dialog below.
        Kvl::UiBase::TaskDialog::showWarningMessage(getView(), Str::MSG_NO_MODEL_TO_SAVE,
                                                    Kvl::UiToolkit::EDialogButtons_Ok, {}, 0, 0);
        return false;
    }
    // Qt's own save dialog asks before an existing file is replaced. A chooser set through
    // setFileChooser has to see to that itself, as the answer goes to the controller unchanged.
    const QString target =
        Chooser()(getView(), Str::SAVE_FILE_AS_DIALOG_TITLE, startFolder(), Str::FILE_FORMAT_QVM_FILTER_TEXT);
    if (target.isEmpty())
        return false;
    return controller->saveAsFile(target);
}

} // namespace Kvl::UiToolkit
