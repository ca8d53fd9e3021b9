#pragma once

#include "MeshViewSceneChangeProtocol.h"
#include <kvl_ui_toolkit_export.h>

#include <Mavix/Core/Broadcaster.h>
#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <ui_base/view/BaseView.h>

#include <QString>

#include <memory>
#include <string>

class QKeyEvent;
class QSize;
class QSizeF;

namespace Mavix::Graphics {
class CameraController;
class IRenderSettingController;
class QvmScene;
class QvmSelectionManager;
class Viewport;
} // namespace Mavix::Graphics

namespace Kvl::UiToolkit {

class MeshViewController;
class MeshViewPrivate;

// The 3D canvas of the mesh editor. It owns the graphics viewport that renders
// into its native window and always holds a scene (an empty one of its own
// when none is given). Observers hear of every scene swap before it happens;
// while shown, the view repaints when the camera moves. Main thread only.
class KVL_UI_TOOLKIT_EXPORT MeshView : public Kvl::UiBase::BaseView,
                                       public Mavix::Core::Broadcaster<MeshViewSceneChangeProtocol>,
                                       public Mavix::Graphics::CameraChangeProtocol {
    Q_OBJECT

public:
    // Size of the thumbnail written into mesh packages.
    static constexpr int THUMBNAIL_WIDTH = 320;
    static constexpr int THUMBNAIL_HEIGHT = 240;

    explicit MeshView(QWidget* parent = nullptr);
    ~MeshView() override;

    MeshViewController* getViewController() const;
    // Only a MeshViewController (or none) is accepted; any other is ignored.
    void setViewController(Kvl::UiBase::BaseViewController* controller) override;

    // Null installs a fresh empty scene; the current scene again does nothing.
    void setScene3D(Mavix::Graphics::QvmScene* scene);
    Mavix::Graphics::QvmScene* getScene3D() const;

    // None when the viewport could not be made.
    Mavix::Graphics::Viewport* getViewport() const;
    Mavix::Graphics::CameraController* getCameraController() const;
    Mavix::Graphics::IRenderSettingController* getRenderController() const;
    Mavix::Graphics::QvmSelectionManager* getSelectionManager() const;

    void setPerspectiveProjection(bool perspective);
    bool isPerspectiveProjection() const;

    // 0 light, 1 dark; its low byte selects the background colours.
    void setColorThemeIndex(int index);
    int colorThemeIndex() const;

    // The part of the last frame inside area, drawn into the view's window.
    QImage shownPicture(const QRect& area) override;

    void postRender();

    // Renders the scene off screen into an image file: the viewport's size, or
    // the largest rectangle of the viewport's aspect that fits into size.
    bool renderToFile(const QString& path, QSize* size = nullptr);
    // The image size renderToFile uses for a viewport of viewportSize: the
    // viewport's own size without fitInto, else the largest rectangle of the
    // viewport's aspect inside fitInto; 0 by 0 when either has no area.
    static QSizeF imageSizeFor(const QSize& viewportSize, const QSize* fitInto);
    // A 320 by 240 PNG in a private temporary folder; the file goes with the
    // last copy of the pointer. Empty when rendering failed.
    std::shared_ptr<std::wstring> generateThumbnail();

    // Whether the key goes to the left button's tool rather than to a shortcut
    // of the same key: the walking keys while first-person navigation holds it.
    bool takesKeyFromShortcuts(const QKeyEvent& key) const;

    // Not a Qt paint device: the viewport draws into the native window.
    QPaintEngine* paintEngine() const override;

    // Camera-change protocol: repaints, and flags interactive camera operations.
    void cameraParametersChanged(const Vistrel::CameraParameters& previous,
                                 const Vistrel::CameraParameters& current) override;
    void cameraOperationBegan(const Vistrel::CameraParameters& current) override;
    void cameraOperationEnded(const Vistrel::CameraParameters& current) override;

protected:
    void initAppearance();

    bool event(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The current theme's background colours to the render-setting controller.
    void applyThemeBackground();
    // Only while the graphics system reports interactive camera operations.
    void markCameraOperation(bool inProgress);

    std::unique_ptr<MeshViewPrivate> d;
};

} // namespace Kvl::UiToolkit
