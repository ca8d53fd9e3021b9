#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_base/command/FlyoutCommand.h>
#include <ui_base/view/ViewResponder.h>
#include <ui_toolkit/meshview/MeshViewSceneChangeProtocol.h>

#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace Mavix::Graphics {
class CameraController;
class IRenderSettingController;
class QvmScene;
class QvmSelectionManager;
} // namespace Mavix::Graphics

namespace Kvl::UiToolkit {

class MeshView;
class MeshViewController;
class MeshFlyoutCommandPrivate;

// The base of commands that work on the mesh view through a flyout panel.
// Beginning may first ask the user (only Yes goes on); while active the command
// holds its safe connections and closes its panel when the view swaps its
// scene; it applies only while the view shows a model.
class KVL_UI_TOOLKIT_EXPORT MeshFlyoutCommand : public Kvl::UiBase::FlyoutCommand,
                                                public Kvl::UiBase::ViewResponder,
                                                public MeshViewSceneChangeProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    ~MeshFlyoutCommand() override;

    // The flyout tag, then "mesh" and "edit".
    QStringList commandTags() const override;
    // Only a mesh view controller replaces the current one.
    void setViewController(Kvl::UiBase::CmdsViewController* controller) override;

    bool clickAnywhereToDismiss() const;
    void setClickAnywhereToDismiss(bool dismiss);

protected:
    MeshFlyoutCommand(QWidget* flyoutWidget, MeshViewController* controller);

    MeshViewController* getViewController() const;
    MeshView* getView() const;
    Mavix::Graphics::QvmScene* getScene3D() const;
    Mavix::Graphics::CameraController* getCameraController() const;
    Mavix::Graphics::IRenderSettingController* getRenderController() const;
    Mavix::Graphics::QvmSelectionManager* getSelectionManager() const;

    // False without a controller, a scene or a main model.
    bool onBeforeExecute() override;

    virtual void onSafeBegin() = 0;
    virtual void onSafeFinalize() = 0;
    // Refreshes the viewport's selection; subclasses may restore more.
    virtual void onRestoreView();

    // Closes a FlyoutBase panel, which finalizes the command.
    void sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> oldScene,
                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene) override;

    // Kept until the next finalize; false, keeping nothing, when Qt refuses it.
    bool safeConnect(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                     Qt::ConnectionType type = Qt::AutoConnection);

    bool promptToContinue() const;
    void setPromptToContinue(bool prompt);
    // The question's main text, then its second text.
    const QPair<QString, QString>& promptToContinueText() const;
    void setPromptToContinueText(const QPair<QString, QString>& texts);

protected slots:
    void onBegin() override;
    void onFinalize() override;
    void onMeshViewMousePressed(bool pressed);

private:
    // Only an explicit Yes goes on; No and a dismissed question both stop.
    bool askToContinue();
    void registerForSceneChanges(bool add);

    std::unique_ptr<MeshFlyoutCommandPrivate> d;
};

} // namespace Kvl::UiToolkit
