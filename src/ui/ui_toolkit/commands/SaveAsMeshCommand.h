#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/DocumentCommand.h>

#include <QString>

#include <functional>

class QWidget;

namespace Kvl::UiToolkit {

// The editor's "Save As": asks for a new mesh package, starting in the folder
// a model was last opened from, and saves the view's document there through
// the controller. Writes no setting itself.
class KVL_UI_TOOLKIT_EXPORT SaveAsMeshCommand : public DocumentCommand {
    Q_OBJECT
    COMMAND_ID

public:
    // Asks the user for the target; an empty answer means cancelled.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;

    explicit SaveAsMeshCommand(MeshViewController* controller);
    ~SaveAsMeshCommand() override;

    // The system's modal save-file dialog unless replaced (tests answer it);
    // an empty chooser restores the dialog.
    static void setFileChooser(FileChooser chooser);

    // The remembered model folder, else the most recent file's folder, else
    // the user's documents folder.
    static QString startFolder();

public slots:
    // True only when the controller started the save. With no document the
    // user is told so and no target is asked for.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
