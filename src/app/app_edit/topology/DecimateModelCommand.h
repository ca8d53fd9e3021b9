#pragma once

#include <kvl_app_edit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <app_edit/commands/EditFlyoutCommand.h>

#include <QPointer>

namespace Mavix::Graphics {
class QvmSelectionSet;
}

namespace Kvl::AppEdit {

class DecimationFlyout;

// "Decimate" of the "topo" group: a panel with the face counts and a target;
// "Decimate selection" reduces the selected faces only, "Decimate all" the
// whole model, through the graphics system's decimation tool. The share to
// remove, the texture choice and the selection are taken on the main thread
// when a run starts. A successful run closes the panel and is undone by Undo;
// a failure, or a run with nothing to remove, shows why and leaves the panel
// open with the mesh as it was.
class KVL_APP_EDIT_EXPORT DecimateModelCommand : public EditFlyoutCommand,
                                                 public Mavix::Graphics::SceneModifiedProtocol,
                                                 public Mavix::Graphics::SelectionIsolationProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit DecimateModelCommand(EditableMeshVC* controller);
    ~DecimateModelCommand() override;

    DecimationFlyout* panel() const;

    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;
    void modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* model) override;

public slots:
    void onLocalDecimation();
    void onGlobalDecimation();
    // The flag is true for the whole model.
    bool onExecuteAsync(bool wholeModel) override;

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    DecimateModelCommand(DecimationFlyout* panel, EditableMeshVC* controller);
    void start(bool wholeModel);
    void refreshCounts();

    QPointer<DecimationFlyout> m_panel;
    // Taken when a run starts.
    double m_fraction = 0.0;
    bool m_keepTextures = true;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> m_selection;
};

} // namespace Kvl::AppEdit
