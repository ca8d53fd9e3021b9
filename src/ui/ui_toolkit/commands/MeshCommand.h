#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_base/command/CommandBase.h>
#include <ui_toolkit/meshview/MeshViewSceneChangeProtocol.h>

#include <QStringList>

#include <memory>

namespace Mavix::Graphics {
class CameraController;
class IRenderSettingController;
class QvmScene;
class QvmSelectionManager;
} // namespace Mavix::Graphics

namespace Kvl::UiToolkit {

class MeshView;
class MeshViewController;
class MeshCommandPrivate;

// The base of every plain command that acts on the mesh view: it is bound to
// one mesh view controller, reaches that controller's view, scene and viewport
// controllers, carries the "mesh" tag and, when requiresMainModel is set,
// refuses to execute while the view shows no model.
class KVL_UI_TOOLKIT_EXPORT MeshCommand : public Kvl::UiBase::CommandBase, public MeshViewSceneChangeProtocol {
    Q_OBJECT

public:
    // The controller may be null: such a command has no view.
    explicit MeshCommand(MeshViewController* controller);
    ~MeshCommand() override;

    QStringList commandTags() const override;

    // Only a mesh view controller replaces the current one; others and null
    // are ignored.
    void setViewController(Kvl::UiBase::CmdsViewController* controller) override;

    // Each null when a link of controller, view and viewport is missing.
    MeshViewController* getViewController() const;
    MeshView* getView() const;
    // On a worker running this command's work: the scene the view showed when
    // the execution was dispatched, kept alive for it.
    Mavix::Graphics::QvmScene* getScene3D() const;
    Mavix::Graphics::CameraController* getCameraController() const;
    Mavix::Graphics::IRenderSettingController* getRenderController() const;
    Mavix::Graphics::QvmSelectionManager* getSelectionManager() const;

public slots:
    // False without running anything when a main model is required and the
    // view has none; else the base execution.
    bool onExecute(bool checked) override;
    bool onExecute();

protected:
    // Set once by constructors of commands that work only on a loaded model.
    bool requiresMainModel = false;

private:
    std::unique_ptr<MeshCommandPrivate> d;
};

} // namespace Kvl::UiToolkit
