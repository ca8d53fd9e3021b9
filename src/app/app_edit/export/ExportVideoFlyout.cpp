/*
 * Collects the settings of a video export and previews the turntable by turning the live camera.
 * OnPreview saves the camera, the handles and the camera model in a PreviewState, removes the
 * handles and starts a timer; OnPreviewTick turns the camera by elapsed time; endPreview puts the
 * saved state back. The existence of m_preview is what marks a preview as running, and the mode
 * switch and a second preview are refused while it is set. The key frame list serves both modes
 * and is emptied whenever the mode is applied.
 */
#include "ui_ExportVideoFlyout.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmMeshNode.h>
#include <app_edit/export/ExportPanelSupport.h>
#include <app_edit/export/ExportVideoFlyout.h>
#include <app_edit/export/TurnTableWidget.h>
#include <common_res/String.h>
#include <ui_base/command/CommandContext.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_widgets/widgets/PlaneScaleRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <QActionGroup>
#include <QColorDialog>
#include <QGraphicsDropShadowEffect>
#include <QLocale>

namespace Kvl::AppEdit {

namespace {

// Two pi, in radians. A 10 second turn gives about 0.628 radians per second, or 600 steps of about
// 0.0105.
constexpr double kFullTurn = 6.28318;
// Slightly shorter than one turn step of 16.7 ms, so now and then a tick takes no step; the time
// carries over to the next one.
constexpr int kPreviewIntervalMs = 16;

Vistrel::Vector3 Widen(const Hwx::vec3<float>& v)
{
    return Vistrel::Vector3(double(v.x), double(v.y), double(v.z));
}

} // namespace

// What a preview changes and puts back at its end.
struct ExportVideoFlyout::PreviewState {
    Vistrel::CameraParameters camera;
    QElapsedTimer clock;
    // Clock time up to which pendingSeconds has been credited.
    qint64 lastMs = 0;
    // Time not yet turned into steps. After a tick it is less than one step.
    double pendingSeconds = 0;
    double durationSeconds = 0;
    double radiansPerSecond = 0;
    Hwx::vec3<float> axis;
    Hwx::vec3<float> pathPosition, pathDirection, grabber, centerPosition, centerDirection;
    float pathScale = 1, centerScale = 1;
    // These belong to the camera model in the scene, not to the view's camera, and mean something
    // only when hasCamera is set.
    Hwx::vec3<float> cameraPosition, cameraZDirection;
    float cameraZLength = 0;
    bool hasCamera = false;
    // Handed back to popContext, and valid only when contextPushed is set.
    Kvl::UiBase::CmdMgr::ContextToken context = 0;
    bool contextPushed = false;
};

ExportVideoFlyout::ExportVideoFlyout(Kvl::UiToolkit::MeshView* view, QActionGroup* displayModes, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::exportvideoflyout>()), m_view(view),
      m_turnTable(std::make_unique<TurnTableWidget>(view))
{
    m_form->setupUi(this);
    m_form->turntableRadioButton->setText(Kvl::Resource::String::TURNTABLE_BUTTON_TEXT);
    // resolutionType reads this data, so the entries must stand in the order of the size table in
    // fillParameters.
    for (int k = 0; k < 3; ++k)
        m_form->resolution_option->setItemData(k, k);
    m_form->resolution_option->setCurrentIndex(1);
    // Setting the default colour through the slot also paints the button with it.
    OnColorDialogColorSelected(m_backgroundColor);
    const QList<QToolButton*> modeButtons{m_form->solid_button, m_form->solid_wireframe_button, m_form->texture_button,
                                          m_form->texture_wireframe_button, m_form->xray_button};
    // Buttons and actions pair up by position, so the group must list its modes in the order of
    // modeButtons. With three actions the last two buttons are hidden; with no group all of them
    // are.
    const QList<QAction*> modes = displayModes != nullptr ? displayModes->actions() : QList<QAction*>();
    for (int k = 0; k < modeButtons.size(); ++k) {
        if (k < modes.size())
            modeButtons.at(k)->setDefaultAction(modes.at(k));
        else
            modeButtons.at(k)->hide();
    }
    auto* shadow = new QGraphicsDropShadowEffect(m_form->previewButton);
    shadow->setBlurRadius(7);
    shadow->setOffset(0);
    m_form->previewButton->setGraphicsEffect(shadow);

    m_previewTimer.setInterval(kPreviewIntervalMs);
    connect(&m_previewTimer, &QTimer::timeout, this, &ExportVideoFlyout::OnPreviewTick);
    connect(m_form->duration_slider, &QSlider::valueChanged, this, &ExportVideoFlyout::OnDurationChanged);
    connect(m_form->kfIntervalSlider, &QSlider::valueChanged, this, &ExportVideoFlyout::OnIntervalChanged);
    connect(m_form->bcg_color, &QPushButton::clicked, this, &ExportVideoFlyout::OnBackgroundColorClicked);
    connect(m_form->turntableRadioButton, &QRadioButton::clicked, this, &ExportVideoFlyout::updateCameraPathMode);
    connect(m_form->keyFrameRadioButton, &QRadioButton::clicked, this, &ExportVideoFlyout::updateCameraPathMode);
    connect(m_form->kfButton, &QPushButton::clicked, this, &ExportVideoFlyout::OnMarkKeyFrame);
    connect(m_form->previewButton, &QPushButton::clicked, this, &ExportVideoFlyout::OnPreview);
}

// A preview never outlives the panel: the camera and the handles go back.
ExportVideoFlyout::~ExportVideoFlyout()
{
    // Has to run in the destructor's body, while m_form and m_turnTable still exist. The view must
    // also still be alive if a preview is running, since it is reached through a plain pointer.
    endPreview();
}

int ExportVideoFlyout::resolutionType() const
{
    return m_form->resolution_option->currentData().toInt();
}

bool ExportVideoFlyout::isPreviewRunning() const
{
    return m_preview != nullptr;
}

int ExportVideoFlyout::previewSteps() const
{
    return m_previewSteps;
}

const QList<Kvl::Services::AVIExportParameters::KeyFrame>& ExportVideoFlyout::keyFrames() const
{
    return m_keyFrames;
}

TurnTableWidget* ExportVideoFlyout::turnTable() const
{
    return m_turnTable.get();
}

QComboBox* ExportVideoFlyout::resolutionComboBox() const
{
    return m_form->resolution_option;
}

QSlider* ExportVideoFlyout::durationSlider() const
{
    return m_form->duration_slider;
}

QPushButton* ExportVideoFlyout::previewButton() const
{
    return m_form->previewButton;
}

QPushButton* ExportVideoFlyout::keyFrameButton() const
{
    return m_form->kfButton;
}

void ExportVideoFlyout::chooseKeyFrames(bool keyFrames)
{
    (keyFrames ? m_form->keyFrameRadioButton : m_form->turntableRadioButton)->setChecked(true);
    // setChecked does not raise clicked, so the switch has to be applied by hand.
    updateCameraPathMode();
}

void ExportVideoFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The slider reports only changes, so the label is filled here for a value that never moved.
    OnIntervalChanged(m_form->kfIntervalSlider->value());
    updateCameraPathMode();
    m_form->watermark_checkbox->setEnabled(true);
    m_form->watermark_checkbox->setToolTip(QString());
}

void ExportVideoFlyout::hideEvent(QHideEvent* event)
{
    // endPreview is able to create the handles again, so they are removed after it and not before.
    endPreview();
    m_turnTable->removeWidgets();
    QWidget::hideEvent(event);
}

void ExportVideoFlyout::updateCameraPathMode()
{
    if (isPreviewRunning())
        return;
    // Marked key frames are lost on every call outside a preview: on each showing, and also on a
    // click on the button that is already checked.
    m_keyFrames.clear();
    if (m_form->turntableRadioButton->isChecked()) {
        m_form->duration_frame->show();
        m_form->keyframes_frame->hide();
        m_turnTable->createWidgets();
        // Handles that already have a place are not placed again, so switching modes or reopening
        // the panel does not reset them here.
        if (!m_turnTable->isPlaced())
            m_turnTable->placeWidgets();
    } else {
        m_turnTable->removeWidgets();
        updateKeyFrameButtonText();
        m_form->duration_frame->hide();
        m_form->keyframes_frame->show();
    }
    FitFlyoutToContent(this);
}

void ExportVideoFlyout::updateKeyFrameButtonText()
{
    m_form->kfButton->setText(m_keyFrames.isEmpty() ? tr("Mark key frame")
                                                    : tr("Mark key frame (%1)").arg(m_keyFrames.size()));
}

void ExportVideoFlyout::OnDurationChanged(int seconds)
{
    m_form->video_duration->setText(QLocale::system().toString(seconds));
}

void ExportVideoFlyout::OnIntervalChanged(int milliseconds)
{
    // 1500 ms reads "1.5". QString::number ignores the locale, unlike the duration label.
    m_form->kfIntervalLabel->setText(QString::number(milliseconds / 1000.0, 'f', 1));
}

void ExportVideoFlyout::OnBackgroundColorClicked()
{
    // Created once and kept as a child of the panel, so later openings reuse the same dialog.
    if (m_colorDialog == nullptr) {
        m_colorDialog = new QColorDialog(this);
        m_colorDialog->setStyleSheet(QStringLiteral("QPushButton { padding-left: 10px; padding-right: 10px; }"));
    }
    // The slot is found by its text at run time, so renaming it or changing its signature breaks
    // this without a compile error. Qt drops the connection when the dialog closes.
    m_colorDialog->open(this, SLOT(OnColorDialogColorSelected(QColor)));
}

void ExportVideoFlyout::OnColorDialogColorSelected(const QColor& color)
{
    // An invalid colour leaves the last one in force.
    if (!color.isValid())
        return;
    m_backgroundColor = color;
    // name() gives "#rrggbb", for example "#ff0000" for red, so the button shows no transparency.
    m_form->bcg_color->setStyleSheet(QStringLiteral("border: 1px solid gray;background-color:%1").arg(color.name()));
    m_form->bcg_color->update();
}

void ExportVideoFlyout::OnMarkKeyFrame()
{
    Mavix::Graphics::CameraController* camera = m_view != nullptr ? m_view->getCameraController() : nullptr;
    if (camera == nullptr)
        return;
    Kvl::Services::AVIExportParameters::KeyFrame frame;
    frame.eye = camera->getEyePosition();
    frame.target = camera->getTargetPoint();
    frame.up = camera->getUpVector();
    // Milliseconds, as the slider stands now. Moving it later does not change frames already
    // marked.
    frame.interval = m_form->kfIntervalSlider->value();
    if (Mavix::Graphics::IRenderSettingController* render = m_view->getRenderController())
        frame.displayMode = int(render->displayMode());
    m_keyFrames.append(frame);
    updateKeyFrameButtonText();
}

void ExportVideoFlyout::fillParameters(Kvl::Services::AVIExportParameters& parameters)
{
    parameters.viewport = m_view != nullptr ? m_view->getViewport() : nullptr;
    static const QSize kSizes[] = {{3840, 2160}, {1920, 1080}, {1280, 720}};
    // Entry 1 gives 1920 by 1080. With no entry chosen the data converts to 0, which gives 3840 by
    // 2160.
    const QSize size = kSizes[qBound(0, resolutionType(), 2)];
    parameters.videoWidth = size.width();
    parameters.videoHeight = size.height();
    parameters.durationSeconds = m_form->duration_slider->value();
    parameters.backgroundColor = m_backgroundColor;
    parameters.watermark = m_form->watermark_checkbox->isChecked();
    if (m_form->turntableRadioButton->isChecked()) {
        // The turntable's single frame is built afresh, so repeated calls do not pile up frames.
        // On the early return below, parameters.keyFrames is not written.
        m_keyFrames.clear();
        Mavix::Graphics::CameraController* camera = m_view != nullptr ? m_view->getCameraController() : nullptr;
        // Gathered while the handles are away (hidden panel, a preview): no
        // turntable key frame rather than one from missing objects.
        if (camera == nullptr || !m_turnTable->hasWidgets())
            return;
        Kvl::Services::AVIExportParameters::KeyFrame frame;
        // The grabber gives the starting eye, the centre handle the target and the path's
        // direction the up vector. The interval is 0, as the length of the turn is in
        // durationSeconds.
        frame.eye = m_turnTable->pathWidget()->getGrabberPosition();
        frame.target = m_turnTable->centerWidget()->getPosition();
        frame.up = m_turnTable->pathWidget()->getDirection();
        frame.interval = 0;
        if (Mavix::Graphics::IRenderSettingController* render = m_view->getRenderController())
            frame.displayMode = int(render->displayMode());
        m_keyFrames.append(frame);
    }
    parameters.keyFrames = m_keyFrames;
}

void ExportVideoFlyout::OnPreview()
{
    Mavix::Graphics::CameraController* camera = m_view != nullptr ? m_view->getCameraController() : nullptr;
    // In key frame mode the handles are gone, so a preview does not start there.
    if (camera == nullptr || isPreviewRunning() || !m_turnTable->hasWidgets())
        return;
    // Everything is read before the camera moves and the handles are removed; after that there is
    // nothing left to read it from.
    auto state = std::make_unique<PreviewState>();
    state->camera = camera->cameraParameters();
    Kvl::UiWidget::PlaneScaleRotateWidget* path = m_turnTable->pathWidget();
    Kvl::UiWidget::ThreeAxisTranslateWidget* center = m_turnTable->centerWidget();
    state->pathPosition = path->getPosition();
    state->pathDirection = path->getDirection();
    state->pathScale = path->getScale();
    state->grabber = path->getGrabberPosition();
    state->centerPosition = center->getPosition();
    state->centerDirection = center->getDirection();
    state->centerScale = center->getScale();
    if (Mavix::Graphics::QvmMeshNode* model = m_turnTable->cameraNode()) {
        state->cameraPosition = model->getPosition();
        state->cameraZDirection = model->getZDirection();
        state->cameraZLength = model->getZLength();
        state->hasCamera = true;
    }
    state->axis = state->pathDirection;

    // Starts from a copy of the current camera, so the parameters not set here stay as the user
    // had them.
    Vistrel::CameraParameters start = state->camera;
    start.eye = Widen(state->grabber);
    start.target = Widen(state->centerPosition);
    start.up = Widen(state->pathDirection);
    start.pivot = Widen(state->centerPosition);
    camera->setCameraParameters(start);

    state->durationSeconds = m_form->duration_slider->value();
    state->radiansPerSecond = kFullTurn / state->durationSeconds;
    if (Kvl::UiToolkit::MeshViewController* controller = m_view->getViewController()) {
        // Both contexts are joined and pushed once, so a single pop with the one token undoes
        // them.
        Kvl::UiBase::CommandContext context = controller->disabledContext(Kvl::Resource::String::TAG_EDIT);
        context |= controller->disabledContext(Kvl::Resource::String::TAG_DOCUMENT);
        state->context = controller->pushContext(context);
        state->contextPushed = true;
    }
    m_turnTable->removeWidgets();
    // The duration is fixed when the preview starts and the mode must not change under it.
    // endPreview enables the same four controls, so the two lists must match.
    for (QWidget* control :
         {static_cast<QWidget*>(m_form->duration_slider), static_cast<QWidget*>(m_form->turntableRadioButton),
          static_cast<QWidget*>(m_form->keyFrameRadioButton), static_cast<QWidget*>(m_form->previewButton)})
        control->setEnabled(false);
    m_previewSteps = 0;
    state->clock.start();
    // Stored before the timer starts, because a tick that finds no state ends the preview.
    m_preview = std::move(state);
    m_previewTimer.start();
}

// Fixed turn steps of wall time: when frames come late, several steps are
// taken before the next redraw, so a preview lasts its duration.
void ExportVideoFlyout::OnPreviewTick()
{
    Mavix::Graphics::CameraController* camera = m_view != nullptr ? m_view->getCameraController() : nullptr;
    if (!m_preview || camera == nullptr) {
        endPreview();
        return;
    }
    PreviewState& state = *m_preview;
    const qint64 now = state.clock.elapsed();
    const double limit = state.durationSeconds * 1000.0;
    // Time past the end is not counted. With a 10 second preview last credited at 9996 ms, a tick
    // at 10012 ms adds 4 ms, not 16.
    const qint64 until = qint64(std::min<double>(double(now), limit));
    state.pendingSeconds += double(until - state.lastMs) / 1000.0;
    state.lastMs = until;
    bool stepped = false;
    // A tick 40 ms after the last one, with nothing pending, takes two steps and leaves about 6.7
    // ms for the next.
    while (state.pendingSeconds >= kStepSeconds) {
        camera->rotateAroundAxis(Mavix::Objects::Vector3<float>(state.axis), state.radiansPerSecond * kStepSeconds);
        state.pendingSeconds -= kStepSeconds;
        ++m_previewSteps;
        stepped = true;
    }
    if (stepped)
        m_view->postRender();
    // Must stay the last statement, since endPreview destroys the object that state refers to.
    if (double(now) >= limit)
        endPreview();
}

void ExportVideoFlyout::OnStopPreview()
{
    endPreview();
}

void ExportVideoFlyout::endPreview()
{
    m_previewTimer.stop();
    // Makes a repeated call harmless: hiding the panel and then destroying it restores once.
    if (!m_preview)
        return;
    // Taken out of the member first, so isPreviewRunning is already false while the rest is put
    // back.
    std::unique_ptr<PreviewState> state = std::move(m_preview);
    if (m_view != nullptr) {
        if (state->contextPushed) {
            if (Kvl::UiToolkit::MeshViewController* controller = m_view->getViewController())
                controller->popContext(state->context);
        }
        // A hidden panel must not leave handles in the view, so they return only when it is
        // visible and in turntable mode.
        if (isVisible() && m_form->turntableRadioButton->isChecked()) {
            m_turnTable->createWidgets();
            Kvl::UiWidget::PlaneScaleRotateWidget* path = m_turnTable->pathWidget();
            Kvl::UiWidget::ThreeAxisTranslateWidget* center = m_turnTable->centerWidget();
            if (path != nullptr && center != nullptr) {
                path->setPosition(state->pathPosition);
                path->setDirection(state->pathDirection);
                path->setScale(state->pathScale);
                path->setGrabberPosition(state->grabber);
                center->setPosition(state->centerPosition);
                center->setDirection(state->centerDirection);
                center->setScale(state->centerScale);
                m_turnTable->OnWidgetToCameraWidgetScaled(0);
            }
            // The camera model comes back new: its place and size go back too.
            Mavix::Graphics::QvmMeshNode* model = m_turnTable->cameraNode();
            // Set after the scaling call above, so the saved place and size are what remains.
            if (model != nullptr && state->hasCamera) {
                model->setPosition(state->cameraPosition);
                model->setZDirection(state->cameraZDirection);
                model->scaleUniformlyUsingZLength(state->cameraZLength);
            }
        }
        // Put back whether or not the panel is visible, which returns the user to the view from
        // before the preview.
        if (Mavix::Graphics::CameraController* camera = m_view->getCameraController())
            camera->setCameraParameters(state->camera);
    }
    // Outside the test for the view, so the controls come back even without one.
    for (QWidget* control :
         {static_cast<QWidget*>(m_form->duration_slider), static_cast<QWidget*>(m_form->turntableRadioButton),
          static_cast<QWidget*>(m_form->keyFrameRadioButton), static_cast<QWidget*>(m_form->previewButton)})
        control->setEnabled(true);
}

} // namespace Kvl::AppEdit
