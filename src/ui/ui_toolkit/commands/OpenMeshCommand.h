#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/DocumentCommand.h>

#include <QString>

#include <functional>

namespace Kvl::UiToolkit {

// The application's one "Open" action for meshes: asks for a file, starting
// in the folder a model was last opened from, remembers the chosen file's
// folder, brings the editor to the front and hands the file to the controller.
class KVL_UI_TOOLKIT_EXPORT OpenMeshCommand : public DocumentCommand {
    Q_OBJECT
    COMMAND_ID

public:
    // Asks the user for one file; an empty answer means cancelled.
    using FileChooser = std::function<QString(const QString& caption, const QString& folder, const QString& filter)>;

    explicit OpenMeshCommand(MeshViewController* controller);
    ~OpenMeshCommand() override;

    // The system's modal open-file dialog unless replaced (tests answer it);
    // an empty chooser restores the dialog.
    static void setFileChooser(FileChooser chooser);

    // The remembered model folder, else the most recent file's folder, else
    // the user's documents folder.
    static QString startFolder();
    // The document service's filters, the all-supported one first.
    static QString fileFilter();

public slots:
    // True when a file was chosen and the controller accepted it.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
