#pragma once

#include "MeshViewSceneChangeProtocol.h"
#include "document/IMeshDocumentHost.h"
#include <kvl_ui_toolkit_export.h>

#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <app_service/service/documents/DocumentService.h>
#include <ui_base/view/CmdsViewController.h>

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>

namespace Mavix::Graphics {
class CameraController;
class IRenderSettingController;
class QvmScene;
class QvmSelectionManager;
} // namespace Mavix::Graphics

class QKeySequence;

namespace Kvl::UiBase {
class InteractiveTool;
class CommandBag;
class CommandBase;
class CommandGroup;
} // namespace Kvl::UiBase

namespace Kvl::UiWidget {
class Widget3DEventHandler;
}

namespace Kvl::UiToolkit {

class MeshDocumentCheck;
class MeshView;
class MeshViewControllerPrivate;

// The commands view controller of the 3D mesh view. It makes the view and the
// 3D widget handler, puts the camera tools on the mouse buttons, builds the
// command bars, keeps the scene, selection, camera and undo observers among
// its commands registered with the current scene, routes input (3D widgets
// first, C/X/Z spring-loaded camera tools, file drops), and opens, converts,
// repairs, saves and closes mesh documents through the document service with
// the work off the GUI thread. One load, conversion or save at a time: an open
// is a MeshDocumentOperation, for which the controller is the host.
class KVL_UI_TOOLKIT_EXPORT MeshViewController : public Kvl::UiBase::CmdsViewController,
                                                 public Mavix::Graphics::SceneModifiedProtocol,
                                                 public MeshViewSceneChangeProtocol,
                                                 private IMeshDocumentHost {
    Q_OBJECT

public:
    using CloseCallback = std::function<void()>;

    MeshViewController();
    ~MeshViewController() override;

    // The keys (C, X, Z) that lend a camera tool to the left button while held,
    // and a tool of the kind a key lends, made for the view (none for other
    // keys); the help pages list what these give.
    static QList<int> springLoadedKeys();
    static std::shared_ptr<Kvl::UiBase::InteractiveTool> makeSpringLoadedTool(int key, MeshView* view);

    MeshView* getView() const;
    // None before the view loaded and while a scene is being replaced.
    Kvl::UiWidget::Widget3DEventHandler* getWidget3DHandler() const;

    Mavix::Graphics::QvmScene* getScene3D() const;
    void setScene3D(Mavix::Graphics::QvmScene* scene);
    Mavix::Graphics::QvmSelectionManager* getSelectionManager() const;
    Mavix::Graphics::CameraController* getCameraController() const;
    Mavix::Graphics::IRenderSettingController* getRenderController() const;
    void setPerspectiveProjection(bool perspective);
    bool isPerspectiveProjection() const;
    void postRender();

    // The registered command (observers hooked up), or none when refused: a
    // command whose id is already present is refused; a group of a known id
    // joins the registered group, which is returned.
    Kvl::UiBase::CommandBase* addCommand(Kvl::UiBase::CommandBase* command);
    bool removeCommand(Kvl::UiBase::CommandBase* command);

    // Life cycle.
    void setView(Kvl::UiBase::BaseView* view) override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    bool viewWillClose() override;

    // Documents. False from onEsc: this controller consumes no Esc itself.
    virtual bool onEsc();
    virtual bool openFile(const QString& path);
    // openFile of a file checked already: the checks run once per open.
    bool openChecked(const MeshDocumentCheck& check);
    virtual bool closeFile(const CloseCallback& done);
    virtual bool saveFile(const Kvl::Services::DocumentCompletionHandler& completion,
                          const Kvl::Services::DocumentProgressHandler& progress);
    virtual bool saveAsFile(const QString& target);

    // True while a load, conversion or save of this controller is outstanding.
    bool isIOInProgress() const;

    // Shutdown vote: closes the document synchronously, asking to save first.
    bool canShutdown() override;

    // Scene protocols.
    void sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> oldScene,
                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene) override;
    void sceneToBeModified(Mavix::Graphics::QvmScene* scene) override;
    void modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* model) override;

    // Input.
    bool mouseDoubleClick(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    bool mouseDragEnter(QDragEnterEvent* event) override;
    bool mouseDrop(QDropEvent* event) override;
    bool keyPress(QKeyEvent* event) override;
    bool keyRelease(QKeyEvent* event) override;

protected:
    void addMeshObserver(const std::shared_ptr<Kvl::UiBase::CommandBase>& command);
    void removeMeshObserver(const std::shared_ptr<Kvl::UiBase::CommandBase>& command);
    // None means every command of the manager.
    void addMeshObservers(Kvl::UiBase::CommandBag* bag = nullptr);
    void removeMeshObservers(Kvl::UiBase::CommandBag* bag = nullptr);
    void add3DHandlers();
    void remove3DHandlers();
    // The handler add3DHandlers installs: one for the view and its viewport,
    // none without a viewport.
    virtual QSharedPointer<Kvl::UiWidget::Widget3DEventHandler> createWidget3DHandler();

    // Command bars.
    void initializeUiPanels();
    void initializeOptionPanel();
    void initializeVisualizationBar();
    void initializeNavigationBarAndSelectionBars();
    void initializeDynamicToolBars();
    void initializeMeshAnalysisBar();

    // Opening, converting and closing.
    bool convertFile(const QString& path);
    void openCompletionHandler(std::shared_ptr<Kvl::Data::KvlDocument> document, Kvl::Services::DocumentStatus status);
    void progressHandler(std::shared_ptr<Kvl::Data::KvlDocument> document, Kvl::Services::DocumentStatus status,
                         float fraction);
    void setIOInProgress(bool inProgress);

    // Saving.
    bool saveFileSynchronously();
    bool closeFileSynchronously();
    void saveCompletionHandler(std::shared_ptr<Kvl::Data::KvlDocument> document, Kvl::Services::DocumentStatus status);

private:
    friend class MeshViewControllerPrivate;

    // This controller as one of its protocols; empty while nobody owns it.
    template<class Protocol>
    std::shared_ptr<Protocol> selfAs();
    bool offerToWidgets(bool (Kvl::UiWidget::Widget3DEventHandler::*operation)(QMouseEvent*), QMouseEvent* event);
    void pushCameraTools(MeshView* view);
    void releaseToolsOf(MeshView* view);
    void beginSpringLoadedTool(int key);
    void endSpringLoadedTool(int key);
    // Gives back a spring-loaded tool whose key went up during its drag, once the drag has ended.
    void endSpringLoadedToolAfterItsDrag();
    // addCommand for a command made here; a refused one is deleted.
    void registerCommand(Kvl::UiBase::CommandBase* command);
    void addCycleCommand(const QKeySequence& key, Kvl::UiBase::CommandGroup* group);

    // The host of the document operations.
    bool beginDocumentIO(const std::shared_ptr<MeshDocumentOperation>& operation) override;
    void endDocumentIO(const MeshDocumentOperation& operation) override;
    bool isCurrent(const MeshDocumentOperation& operation) const override;
    bool closeShownDocument(const std::function<void()>& closed) override;
    void showProgress(const std::shared_ptr<JobProgress>& progress) override;
    void hideProgress() override;
    void whenProgressShown(const std::function<void()>& step) override;
    QString chooseConversionTarget(const QString& source, const QString& target) override;
    bool askRepair() override;
    void warn(const QString& text) override;
    void showError(const QString& text) override;
    void showScene(const Document& document) override;
    void finishShownScene(const Document& document) override;
    void frameModel(const Document& document) override;
    void repaintLoad() override;
    void dropFailedDocument(const Document& document) override;
    // A load end or report that reached the controller with no open of its own outstanding.
    void endStrayLoad(const Document& document, Kvl::Services::DocumentStatus status);
    bool saveBeforeClose(const CloseCallback& done);
    void writeMissingThumbnail(const Document& document);

    std::unique_ptr<MeshViewControllerPrivate> d;
};

} // namespace Kvl::UiToolkit
