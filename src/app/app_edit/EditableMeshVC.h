#pragma once

#include <kvl_app_edit_export.h>

#include <ui_toolkit/meshview/MeshViewController.h>

class QMouseEvent;

namespace Kvl::AppEdit {

// The edit workspace: the mesh view with its document, navigation and analysis
// commands. Until a document has opened only Open can be used. Commands reach
// one another by id through the command manager, so an entry whose command is
// not registered simply does nothing.
class KVL_APP_EDIT_EXPORT EditableMeshVC : public Kvl::UiToolkit::MeshViewController {
    Q_OBJECT

public:
    EditableMeshVC();
    ~EditableMeshVC() override;

    EditableMeshVC(const EditableMeshVC&) = delete;
    EditableMeshVC& operator=(const EditableMeshVC&) = delete;

    void viewDidLoad() override;
    // A right-button release in selection mode belongs to the workspace (the
    // context menu's place), whether or not anything opens.
    bool mouseRelease(QMouseEvent* event) override;

public slots:
    void onMenuPrintFile();
    void onMenuExportFile();

private:
    // On while at least one interactive selection command can be used: a
    // document is open and no edit panel holds the view.
    bool isSelectionModeEnabled() const;
    void triggerRegistered(const QString& id);
    void applyStartContext();
    void initializeExportGroup();
};

} // namespace Kvl::AppEdit
