#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <ui_toolkit/commands/environment/EnvironmentCommand.h>

#include <QSharedPointer>

namespace Kvl::UiWidget {
class DimensionBoundingBoxWidget;
}

namespace Kvl::UiToolkit {

// "Model bounds": a box around the main model, its bottom face filled, with
// its X, Y and Z lengths written along its edges in the model's unit. Checked,
// a fresh box is fitted and shown; unchecked, the box is hidden and kept; a
// model change refits a shown box; a scene change lets it go.
class KVL_UI_TOOLKIT_EXPORT BoundingBoxCommand : public EnvironmentCommand,
                                                 public Mavix::Graphics::SceneModifiedProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit BoundingBoxCommand(MeshViewController* controller);
    ~BoundingBoxCommand() override;

    // Fills the box's bottom face (its -Z face) with the box colour, or leaves
    // it open; nothing while there is no box.
    virtual void setBoxFill(bool fill);

    // The box made by the last check; null before one and after a scene change.
    Kvl::UiWidget::DimensionBoundingBoxWidget* boxWidget() const;

    void modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* model) override;
    void sceneUCSChanged(Mavix::Objects::Vector3<float>& oldUp, Mavix::Objects::Vector3<float>& oldFront,
                         Mavix::Objects::Vector3<float>& newUp, Mavix::Objects::Vector3<float>& newFront) override;

public slots:
    // False, after the exclusivity rule, when there is no scene, no main model
    // or no 3D widget handler to show a box in; true otherwise.
    bool onExecuteAsync(bool checked) override;

protected:
    void sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> oldScene,
                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene) override;

private:
    void makeBox();
    void fitBox(Mavix::Graphics::QvmScene* scene);

    QSharedPointer<Kvl::UiWidget::DimensionBoundingBoxWidget> m_box;
};

} // namespace Kvl::UiToolkit
