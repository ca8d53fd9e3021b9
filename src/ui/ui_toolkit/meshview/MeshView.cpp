/*
 * Draws a 3D scene in a widget through a graphics viewport, bypassing Qt's own painting. State
 * changes don't draw: they end in postRender, which asks Qt for a paint event, and paintEvent then
 * lets the viewport's render controller draw the frame. The scene and the viewport are created in
 * the constructor; if the viewport can't be made, its accessors return null and the methods that
 * need it do nothing or report failure. Scene changes are announced before the new scene is
 * stored, and the theme background is applied again afterwards. The same scene can also be
 * rendered off screen into an image file, which is how thumbnails are made.
 */
#include "MeshView.h"

#include "MeshViewController.h"
#include "MeshViewPrivate.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IImageCapture.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/Styles.h>
#include <common_util/ConfigKeys.h>
#include <common_util/Conversion.h>
#include <ui_toolkit/commands/navigation/LeftButtonTool.h>
#include <ui_toolkit/tools/Move.h>

#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPalette>
#include <QRegion>
#include <QSettings>
#include <QSize>
#include <QSizeF>
#include <QTemporaryDir>

#include <exception>

namespace Kvl::UiToolkit {

using Kvl::Services::ApplicationService;
using Kvl::Services::IConfigManager;
using Kvl::Utilities::Conversion;
using Mavix::Graphics::QvmScene;

namespace {

const QString kThumbnailFileName = QStringLiteral("thumbnail.png");

// Ambient light after every scene change.
constexpr float kSceneAmbientLight = 0.5f;
// What the off-screen image shows: the textured display with ambient occlusion.
constexpr int kOffscreenDisplayMode = 4;

IConfigManager& Config()
{
    return ApplicationService::GetInstance().GetConfigManager();
}

// Theme 0 is light and theme 1 is dark. Each gives its top, middle and bottom slots the same
// colour.
ThemeColors DefaultThemeColors()
{
    const Kvl::Resource::Styles& styles = Kvl::Resource::Styles::Instance();
    const QColor light = styles.ColorViewBackgroundLight();
    const QColor dark = styles.ColorViewBackgroundDark();
    ThemeColors colors;
    for (int32_t slot : {eBackgroundTop, eBackgroundMiddle, eBackgroundBottom})
        colors[0][slot] = light;
    for (int32_t slot : {eBackgroundTop, eBackgroundMiddle, eBackgroundBottom})
        colors[1][slot] = dark;
    return colors;
}

// The setting is one colour string with an alpha part; the material takes the two separately, so
// the parsed colour is split here.
Mavix::Objects::RawMaterial SolidMaterialFromConfig()
{
    const Mavix::Objects::Color4 color = Conversion::ToColor4(Config().GetStringValue(
        Kvl::Utilities::CFG_ELEM_MESH_SOLID_MATERIAL_COLOR,
        Kvl::Utilities::CFG_ELEM_MESH_SOLID_MATERIAL_COLOR_DEFAULT_VALUE, IConfigManager::eUISettings));
    Mavix::Objects::RawMaterial material;
    material.color = color.toColor3();
    material.alpha = color.a;
    return material;
}

Mavix::Objects::Color4 ColorFromConfig(const QString& key, const QString& defaultValue)
{
    return Conversion::ToColor4(Config().GetStringValue(key, defaultValue, IConfigManager::eUISettings));
}

// Read through QSettings directly, not through the config manager. A missing entry or text that
// isn't a number gives 0, the light theme.
int StoredColorThemeIndex()
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    return settings.value(Kvl::Utilities::SETTINGS_COLOR_THEME_INDEX, 0).toInt();
}

// A thumbnail name in a folder of its own, made private to this user, so no
// other process can claim or replace the file between its naming and its
// writing. The folder and the file go with the last copy of the pointer.
std::shared_ptr<std::wstring> OwnedFileIn(std::shared_ptr<QTemporaryDir> folder, const QString& path)
{
    // The deleter holds its own share of the folder, so the directory lasts as long as the name
    // does. The order inside matters: the file is removed while the string with its path still
    // exists, then the folder, and the string is freed last.
    return std::shared_ptr<std::wstring>(new std::wstring(path.toStdWString()), [folder](std::wstring* file) {
        QFile::remove(QString::fromStdWString(*file));
        folder->remove();
        delete file;
    });
}

} // namespace

// The scene has to exist before the viewport, which is built on it and on the native window id.
// The background attributes stop Qt from erasing the widget before each frame. initAppearance runs
// even when the viewport failed, so the theme table and index are still set.
MeshView::MeshView(QWidget* parent) : Kvl::UiBase::BaseView(parent), d(std::make_unique<MeshViewPrivate>())
{
    d->scene = new QvmScene();
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_PaintOnScreen);
    try {
        d->viewport = std::make_shared<Mavix::Graphics::Viewport>(width(), height(), winId(), d->scene.get());
        d->viewport->setFrameShownHandler([this] { emit PictureShown(); });
    } catch (const std::exception&) {
        // Without a viewport the accessors give none and nothing is drawn.
        d->viewport.reset();
    }
    initAppearance();
}

MeshView::~MeshView()
{
    // The viewport first: it holds a reference on the scene and draws into this widget.
    if (d->viewport)
        d->viewport->setFrameShownHandler({});
    // The viewport is held by a shared pointer, so this drops only the view's own share. The frame
    // handler captures this view and is therefore emptied first, or a later frame could call into
    // a destroyed widget.
    d->viewport.reset();
    d->scene.reset();
}

// The unchecked cast relies on setViewController, which turns away controllers of other classes.
MeshViewController* MeshView::getViewController() const
{
    return static_cast<MeshViewController*>(Kvl::UiBase::BaseView::getViewController());
}

// A controller of the wrong class is ignored and the present one stays; null is passed on to the
// base class.
void MeshView::setViewController(Kvl::UiBase::BaseViewController* controller)
{
    // Tested through the meta-object, so every subclass of the mesh view controller qualifies.
    if (controller != nullptr && !controller->inherits("Kvl::UiToolkit::MeshViewController"))
        return;
    Kvl::UiBase::BaseView::setViewController(controller);
}

// Null doesn't leave the view without a scene: an empty one takes its place, and the pivot widget
// then stays hidden. Passing the current scene again returns at once, with no broadcast and no
// settings applied again.
void MeshView::setScene3D(QvmScene* scene)
{
    if (scene == d->scene.get())
        return;
    Mavix::Graphics::IRenderSettingController* render = getRenderController();
    if (render != nullptr)
        render->setShowPivotWidget(false);
    const bool sceneGiven = scene != nullptr;
    Hwx::Objects::AutoPtr<QvmScene> newScene(sceneGiven ? scene : new QvmScene());
    const Hwx::Objects::AutoPtr<QvmScene> oldScene = d->scene;
    // Sent while d->scene is still the old scene, so observers can let go of it before the
    // viewport switches. The local oldScene keeps a hold on it until this method returns.
    broadcast(&MeshViewSceneChangeProtocol::sceneWillChange, oldScene, newScene);
    if (d->viewport)
        d->viewport->setScene(newScene.get());
    // Stored before the check for a render controller, so getScene3D gives the new scene even in a
    // view that can't draw.
    d->scene = newScene;
    if (render == nullptr)
        return;
    render->setAmbientLight(kSceneAmbientLight);
    // The index is unchanged; the call is made for its effect, putting the theme background back
    // after the scene change and requesting a repaint.
    setColorThemeIndex(d->colorThemeIndex);
    getSelectionManager()->setHighlightColor(
        Conversion::ToColor4(Kvl::Resource::Styles::Instance().Color3DWidgetBlue()));
    if (!sceneGiven)
        return;
    using namespace Kvl::Utilities;
    render->setShowPivotWidget(Config().GetBoolValue(CFG_ELEM_MESH_CANVAS_SHOW_PIVOT_WIDGET,
                                                     CFG_ELEM_MESH_CANVAS_SHOW_PIVOT_WIDGET_DEFAULT_VALUE,
                                                     IConfigManager::eUISettings));
    render->setPivotWidgetColors(ColorFromConfig(CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_CORE_COLOR,
                                                 CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_CORE_COLOR_DEFAULT_VALUE),
                                 ColorFromConfig(CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_SEAM_COLOR,
                                                 CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_SEAM_COLOR_DEFAULT_VALUE));
}

QvmScene* MeshView::getScene3D() const
{
    return d->scene.get();
}

Mavix::Graphics::Viewport* MeshView::getViewport() const
{
    return d->viewport.get();
}

QImage MeshView::shownPicture(const QRect& area)
{
    return d->viewport ? d->viewport->grabFrame(area) : QImage();
}

// Null when the view has no viewport, as with the render controller and selection manager below,
// so callers must check the result.
Mavix::Graphics::CameraController* MeshView::getCameraController() const
{
    return d->viewport ? d->viewport->cameraController() : nullptr;
}

Mavix::Graphics::IRenderSettingController* MeshView::getRenderController() const
{
    return d->viewport ? d->viewport->renderSettingController() : nullptr;
}

Mavix::Graphics::QvmSelectionManager* MeshView::getSelectionManager() const
{
    return d->viewport ? d->viewport->selectionManager() : nullptr;
}

// Without a camera the request is dropped, not remembered, and isPerspectiveProjection then
// answers false.
void MeshView::setPerspectiveProjection(bool perspective)
{
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->setPerspectiveProjection(perspective);
}

bool MeshView::isPerspectiveProjection() const
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    return camera != nullptr && camera->isPerspectiveProjection();
}

// The index is stored as given, without a range check. Only its low byte selects the colours: 256
// shows theme 0, while colorThemeIndex still returns 256.
void MeshView::setColorThemeIndex(int index)
{
    d->colorThemeIndex = index;
    applyThemeBackground();
    postRender();
}

int MeshView::colorThemeIndex() const
{
    return d->colorThemeIndex;
}

void MeshView::applyThemeBackground()
{
    Mavix::Graphics::IRenderSettingController* render = getRenderController();
    if (render == nullptr)
        return;
    // An unknown theme gets default colours, which the table then keeps.
    std::map<int32_t, QColor>& theme = d->themeColors[static_cast<uint8_t>(d->colorThemeIndex & 0xff)];
    const Mavix::Objects::Color3 bottom = Conversion::ToColor3(theme[eBackgroundBottom]);
    const Mavix::Objects::Color3 middle = Conversion::ToColor3(theme[eBackgroundMiddle]);
    const Mavix::Objects::Color3 top = Conversion::ToColor3(theme[eBackgroundTop]);
    render->setBackgroundColor(eBackgroundTop, top);
    render->setBackgroundColor(eBackgroundMiddle, middle);
    render->setBackgroundColor(eBackgroundBottom, bottom);
    // What an opaque floating panel over the view's top edge (the title strip)
    // shows where it draws nothing, so that it looks as it does over a
    // compositing desktop.
    QPalette backdrop = palette();
    backdrop.setColor(QPalette::Window, theme[eBackgroundTop]);
    setPalette(backdrop);
}

// Only schedules a paint event. Qt merges several requests made before the next one, so callers
// may ask freely.
void MeshView::postRender()
{
    update();
}

// Fits the viewport's proportions inside the given box without distortion. A 1600x900 viewport in
// a 400x300 box is wider than the box, so the width limits it: 400x225. A 600x800 viewport is
// limited by the height: 225x300. Without a box the viewport size is kept, and any side of zero or
// less gives 0x0.
QSizeF MeshView::imageSizeFor(const QSize& viewportSize, const QSize* fitInto)
{
    if (viewportSize.width() <= 0 || viewportSize.height() <= 0)
        return QSizeF(0, 0);
    if (fitInto == nullptr)
        return QSizeF(viewportSize);
    if (fitInto->width() <= 0 || fitInto->height() <= 0)
        return QSizeF(0, 0);
    const double viewportRatio = double(viewportSize.width()) / viewportSize.height();
    const double fitRatio = double(fitInto->width()) / fitInto->height();
    if (viewportRatio > fitRatio)
        return QSizeF(fitInto->width(), fitInto->width() / viewportRatio);
    return QSizeF(fitInto->height() * viewportRatio, fitInto->height());
}

// The size is a box to fit into, not the exact result, and is not written back; null means the
// viewport's own size. The image uses the view's current camera.
bool MeshView::renderToFile(const QString& path, QSize* size)
{
    if (path.isEmpty() || !d->scene || !d->viewport)
        return false;
    Mavix::Graphics::IGraphicsSystem* graphics = Mavix::Graphics::GetYgsCtrl();
    Mavix::Graphics::IImageCapture* renderer = graphics->createOffscreenRenderer(d->scene.get());
    if (renderer == nullptr)
        return false;
    renderer->setIncludeDisplayAids(false);
    renderer->setCameraInfo(getCameraController()->cameraInfo());
    const QSizeF imageSize = imageSizeFor(QSize(d->viewport->width(), d->viewport->height()), size);
    renderer->setSize(float(imageSize.width()), float(imageSize.height()));
    renderer->setDisplayMode(kOffscreenDisplayMode);
    renderer->setAmbientOcclusion(true);
    const bool saved = renderer->render() && renderer->save(path.toStdWString(), 0);
    // Reached whether or not rendering and saving succeeded, so the renderer is given back either
    // way. A failed render skips the save.
    graphics->releaseOffscreenRenderer(renderer);
    return saved;
}

// Returns the path of a written image, or null when the folder or the image could not be made. The
// file lives only as long as the returned pointer or a copy of it, so a caller who needs it longer
// must copy the file first.
std::shared_ptr<std::wstring> MeshView::generateThumbnail()
{
    auto folder = std::make_shared<QTemporaryDir>();
    if (!folder->isValid())
        return nullptr;
    const QString path = folder->filePath(kThumbnailFileName);
    QSize size(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
    if (!renderToFile(path, &size))
        return nullptr; // the folder goes with its last holder, here
    return OwnedFileIn(std::move(folder), path);
}

// Qt requires a null paint engine from a widget that draws straight to the screen, as
// WA_PaintOnScreen declares in the constructor.
QPaintEngine* MeshView::paintEngine() const
{
    return nullptr;
}

void MeshView::cameraParametersChanged(const Vistrel::CameraParameters&, const Vistrel::CameraParameters&)
{
    postRender();
}

void MeshView::cameraOperationBegan(const Vistrel::CameraParameters&)
{
    markCameraOperation(true);
}

void MeshView::cameraOperationEnded(const Vistrel::CameraParameters&)
{
    markCameraOperation(false);
}

// Does nothing, at the start or the end of a camera move, unless the graphics settings have
// interactive camera operations switched on.
void MeshView::markCameraOperation(bool inProgress)
{
    if (!Mavix::Graphics::GetYgsCtrl()->settings()->interactiveCameraOperations())
        return;
    if (Mavix::Graphics::IRenderSettingController* render = getRenderController())
        render->setCameraOperationInProgress(inProgress);
}

void MeshView::initAppearance()
{
    // Must come before setColorThemeIndex below, which reads its background colours from this
    // table.
    d->themeColors = DefaultThemeColors();
    if (Mavix::Graphics::IRenderSettingController* render = getRenderController()) {
        render->setSolidMaterial(SolidMaterialFromConfig());
        render->setHighlightClippingBorder(Config().GetBoolValue(
            Kvl::Utilities::CFG_ELEM_RENDER_HIGHLIGHT_CLIPPING_BORDER,
            Kvl::Utilities::CFG_ELEM_RENDER_HIGHLIGHT_CLIPPING_BORDER_DEFAULT_VALUE, IConfigManager::eSystemSettings));
        render->setShowStartupLogo(false);
    }
    setColorThemeIndex(StoredColorThemeIndex());
}

namespace {

// The keys first-person navigation walks with.
bool IsWalkingKey(int key)
{
    switch (key) {
    case Qt::Key_W:
    case Qt::Key_A:
    case Qt::Key_S:
    case Qt::Key_D:
    case Qt::Key_Q:
    case Qt::Key_E:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

} // namespace

// While first-person navigation holds the left button, its walking keys walk:
// the commands whose shortcuts share them (A, D) wait for another tool.
bool MeshView::takesKeyFromShortcuts(const QKeyEvent& key) const
{
    MeshViewController* controller = getViewController();
    // Any modifier leaves the key to the shortcuts, so Ctrl+A still runs its command while a plain
    // A walks.
    return controller != nullptr && key.modifiers() == Qt::NoModifier && IsWalkingKey(key.key())
           && LeftButtonTool::IsOnTop<Move>(*controller);
}

bool MeshView::event(QEvent* event)
{
    // Qt sends ShortcutOverride before it tries the shortcuts; accepting it keeps the matching
    // shortcut from firing.
    if (event->type() == QEvent::ShortcutOverride && takesKeyFromShortcuts(*static_cast<QKeyEvent*>(event))) {
        event->accept(); // delivered as a key press instead
        return true;
    }
    if (!d->viewport || event->type() != QEvent::WinIdChange)
        return Kvl::UiBase::BaseView::event(event);
    // The native window behind the widget was replaced, so the viewport is pointed at the new one
    // before the background is set again and a frame requested.
    d->viewport->setWinID(effectiveWinId());
    applyThemeBackground();
    postRender();
    return true;
}

void MeshView::enterEvent(QEvent*)
{
    postRender();
}

void MeshView::leaveEvent(QEvent*)
{
    postRender();
}

void MeshView::paintEvent(QPaintEvent*)
{
    if (Mavix::Graphics::IRenderSettingController* render = getRenderController())
        render->render();
}

void MeshView::resizeEvent(QResizeEvent* event)
{
    Kvl::UiBase::BaseView::resizeEvent(event);
    // With a mask, only the size of its bounding box counts. An 800x600 widget whose mask spans
    // 800x560 is resized to 800x560; the resize event this raises computes the same size, so the
    // resizing stops there.
    const QRect area = mask().isEmpty() ? rect() : mask().boundingRect();
    resize(area.size());
    if (d->viewport)
        d->viewport->resize(area.width(), area.height());
    postRender();
}

// The view observes the camera only between show and hide, so camera changes don't ask a hidden
// view for repaints.
void MeshView::showEvent(QShowEvent* event)
{
    Kvl::UiBase::BaseView::showEvent(event);
    if (Mavix::Graphics::CameraController* camera = getCameraController()) {
        // Shown twice without a hide in between must not double the repaints.
        camera->removeObserver(static_cast<CameraChangeProtocol*>(this));
        camera->addObserver(static_cast<CameraChangeProtocol*>(this));
    }
}

void MeshView::hideEvent(QHideEvent* event)
{
    Kvl::UiBase::BaseView::hideEvent(event);
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->removeObserver(static_cast<CameraChangeProtocol*>(this));
}

} // namespace Kvl::UiToolkit
