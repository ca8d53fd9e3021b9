/*
 * Runs the defect panel: four tabs, one for each kind of defect, each with a slider that admits
 * the first so many defects of its kind. Detections and repairs are requested from the command;
 * OnBusyModeEntered locks the controls and OnAllMeshOperationsCommitted unlocks them and shows the
 * first result. The panel keeps no defect list of its own: selection() rereads the ids from the
 * scene's defect manager and cuts them at the slider. m_position is an index into that cut list,
 * so the tab and slider handlers set it back to -1. showDefect() selects a defect in the viewport,
 * highlights it and moves the camera to it.
 */
#include "ui_MeshAnalysisFlyout.h"

#include <Hwx/Objects/ADevMatrix.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/IDefectManager.h>
#include <Mavix/Graphics/IDefectSelectionTool.h>
#include <Mavix/Graphics/IDefectTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/ShotParameters.h>
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisCommand.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisFlyout.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {

namespace Obj = Mavix::Objects;

namespace {

// The order is that of the tabs and of m_kinds. Other code relies on it by number: updateKind()
// takes tab 1 for the holes and updateButtons() takes tab 2 for the self-intersections, so
// reordering means changing those too.
constexpr std::array<uint32_t, MeshAnalysisFlyout::kKinds> kTabKinds{
    Obj::eDefectParticle, Obj::eDefectHole, Obj::eDefectSelfIntersection, Obj::eDefectTopology};

// The unit vector of v, or `otherwise` for a vector without length.
Obj::Vector3<float> UnitOr(const Obj::Vector3<float>& v, const Obj::Vector3<float>& otherwise)
{
    // A NaN length fails the comparison and an infinite one fails isfinite, so both give the
    // fallback as a zero vector does.
    const float length = v.length();
    return length > 1e-6f && std::isfinite(length) ? Obj::Vector3<float>(v.x / length, v.y / length, v.z / length)
                                                   : otherwise;
}

Obj::Vector3<float> Cross(const Obj::Vector3<float>& a, const Obj::Vector3<float>& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Looks at the defect from the side its faces face, so that a hole is seen
// from outside and a flipped patch from the way it should face, and brings
// its sphere to about two fifths of the view. Without a facing (faces that
// cancel out) the view direction stays; the up stays as far as it can.
void FrameDefect(MeshView* view, const Obj::Defect& defect)
{
    // The chain stops at the first null, so a missing view, scene or model ends here with the
    // camera untouched. A radius that is not finite would put the eye at no usable distance.
    Mavix::Graphics::CameraController* camera = view != nullptr ? view->getCameraController() : nullptr;
    Mavix::Graphics::QvmScene* scene = view != nullptr ? view->getScene3D() : nullptr;
    Obj::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (camera == nullptr || model == nullptr || !std::isfinite(defect.radius))
        return;
    // The distance below is worked out from the field of view, which governs the size on screen
    // only in perspective.
    if (!camera->isPerspectiveProjection())
        camera->setPerspectiveProjection(true);
    // The defect's centre and normal are relative to the model, while the camera works in world
    // space. The normal goes through TransformVector because a direction must not pick up the
    // model's translation.
    const Hwx::vec3<float> centre =
        model->worldMatrix().TransformPoint(Hwx::vec3<float>(defect.center.x, defect.center.y, defect.center.z));
    const Hwx::vec3<float> facing =
        model->worldMatrix().TransformVector(Hwx::vec3<float>(defect.normal.x, defect.normal.y, defect.normal.z));
    // The camera looks against the facing: a normal of (0, 0, 1) gives the direction (0, 0, -1),
    // and the eye ends up on the +Z side of the centre.
    const Obj::Vector3<float> direction =
        UnitOr(Obj::Vector3<float>(-facing.x, -facing.y, -facing.z), UnitOr(camera->getViewDirection(), {0, 0, -1}));
    // The camera's up made square to the new direction; another up when they are parallel.
    Obj::Vector3<float> up = camera->getUpVector();
    // The side vector shrinks to nothing as direction and up become parallel. The replacement axis
    // is Z, or Y when the direction itself lies close to Z, so the second cross product cannot
    // vanish: direction (0, 0, -1) with Y gives side (1, 0, 0) and up (0, 1, 0).
    Obj::Vector3<float> side = Cross(direction, up);
    if (side.length() < 1e-3f)
        side = Cross(direction,
                     std::abs(direction.z) < 0.9f ? Obj::Vector3<float>(0, 0, 1) : Obj::Vector3<float>(0, 1, 0));
    up = UnitOr(Cross(UnitOr(side, {1, 0, 0}), direction), {0, 1, 0});
    // The lower bound keeps the tangent away from zero, and with it the division below.
    const float fov = std::max(camera->getFieldOfView(), 0.1f);
    // Half the view's extent at this distance is 2.5 radii. With a radius of 2 and a field of view
    // of 90 degrees the tangent is 1, the distance 5 and the visible half extent 5, of which the
    // sphere fills 2. The minimum radius keeps the eye off the centre for a defect that is a
    // single point.
    const float distance = std::max(defect.radius, 1e-3f) * 2.5f / std::tan(fov * 0.5f);
    const Obj::Vector3<float> eye(centre.x - direction.x * distance, centre.y - direction.y * distance,
                                  centre.z - direction.z * distance);
    // Camera to world: columns right, up, back (the camera looks along its -Z), eye.
    const Obj::Vector3<float> back(-direction.x, -direction.y, -direction.z);
    const Obj::Vector3<float> right(up.y * back.z - up.z * back.y, up.z * back.x - up.x * back.z,
                                    up.x * back.y - up.y * back.x);
    Obj::ShotParameters shot;
    const std::array<Obj::Vector3<float>, 4> columns{right, up, back, eye};
    for (int c = 0; c < 4; ++c) {
        shot.matrix(0, c) = columns[size_t(c)].x;
        shot.matrix(1, c) = columns[size_t(c)].y;
        shot.matrix(2, c) = columns[size_t(c)].z;
        // The bottom row is 0, 0, 0, 1: the first three columns are directions, the last is a
        // position.
        shot.matrix(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    shot.distance = distance;
    shot.fov = 0; // keeps the camera's
    camera->moveToShot(shot);
}

} // namespace

// Gives 0 for an index outside the tabs, such as the -1 that a tab widget without a current page
// reports.
uint32_t MeshAnalysisFlyout::KindOfTab(int tab)
{
    return tab >= 0 && tab < kKinds ? kTabKinds[size_t(tab)] : 0;
}

MeshAnalysisFlyout::MeshAnalysisFlyout(MeshView* view)
    : m_form(std::make_unique<Ui::MeshAnalysisFlyout>()), m_view(view)
{
    // Must come first: it creates the widgets gathered below. It also connects slots by their
    // names, which is why on_refresh_button_clicked and the other on_ slots have no connect here;
    // renaming a widget in the form cuts its slot off without a build error.
    m_form->setupUi(this);
    // The previous and next buttons of a kind move its slider by one, changing how many defects
    // are admitted. The separate prev_button and next_button walk through the admitted defects.
    m_kinds[0] = {m_form->particle_slider, m_form->particle_count, m_form->fix_all_particles,
                  m_form->prev_particle_button, m_form->next_particle_button};
    m_kinds[1] = {m_form->hole_slider, m_form->hole_count, m_form->fix_all_holes, m_form->prev_hole_button,
                  m_form->next_hole_button};
    m_kinds[2] = {m_form->intersect_slider, m_form->intersect_count, m_form->fix_all_intersect,
                  m_form->prev_intersect_button, m_form->next_intersect_button};
    m_kinds[3] = {m_form->topology_slider, m_form->topology_count, m_form->fix_all_topology,
                  m_form->prev_topology_button, m_form->next_topology_button};
    for (KindWidgets& kind : m_kinds) {
        connect(kind.slider, SIGNAL(valueChanged(int)), this, SLOT(onSliderValueChanged(int)));
        connect(kind.slider, SIGNAL(sliderMoved(int)), this, SLOT(onSliderMoved(int)));
        connect(kind.fixAll, SIGNAL(clicked()), this, SLOT(onFixAll()));
        connect(kind.previous, SIGNAL(clicked()), this, SLOT(onStepClicked()));
        connect(kind.next, SIGNAL(clicked()), this, SLOT(onStepClicked()));
    }
    // The detection's fraction is read from the defect tool while it runs.
    m_form->cancel_detect_button->setText(QString(Kvl::Resource::String::CANCEL_BUTTON_TEXT));
    // Owned by the panel as its Qt parent. It ticks only between showProgress(true) and
    // showProgress(false).
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(50);
    connect(m_progressTimer, SIGNAL(timeout()), this, SLOT(onProgressTick()));
    showProgress(false);
    OnDefectListChanged();
}

MeshAnalysisFlyout::~MeshAnalysisFlyout() = default;

void MeshAnalysisFlyout::showProgress(bool shown)
{
    m_form->detect_progress->setValue(0);
    m_form->detect_progress->setVisible(shown);
    m_form->cancel_detect_button->setVisible(shown);
    m_form->cancel_detect_button->setEnabled(shown);
    if (shown)
        m_progressTimer->start();
    else
        m_progressTimer->stop();
}

void MeshAnalysisFlyout::onProgressTick()
{
    Mavix::Graphics::IDefectTool* tool = command != nullptr ? command->defectTool() : nullptr;
    if (tool != nullptr)
        m_form->detect_progress->setValue(std::clamp(tool->progress(), 0, 100));
}

void MeshAnalysisFlyout::on_cancel_detect_button_clicked()
{
    Mavix::Graphics::IDefectTool* tool = command != nullptr ? command->defectTool() : nullptr;
    // m_detecting is set only by the refresh button, so a repair cannot be cancelled from here.
    if (!m_detecting || tool == nullptr)
        return;
    // The detection ends as cancelled through the command, which leaves busy mode.
    m_form->cancel_detect_button->setEnabled(false);
    // Only asks for the end. The panel stays busy until OnAllMeshOperationsCommitted arrives; the
    // button is already disabled so that a second click does not ask again.
    tool->cancel();
}

// Looked up on each call and not stored, so a change of scene is followed. Null without a view or
// scene, which callers treat as an empty list.
Mavix::Graphics::IDefectManager* MeshAnalysisFlyout::manager() const
{
    Mavix::Graphics::QvmScene* scene = m_view != nullptr ? m_view->getScene3D() : nullptr;
    return scene != nullptr ? scene->defectManager() : nullptr;
}

int MeshAnalysisFlyout::count(int tab) const
{
    Mavix::Graphics::IDefectManager* defects = manager();
    return defects != nullptr ? int(defects->count(KindOfTab(tab), Obj::eDefectAllStates)) : 0;
}

QString MeshAnalysisFlyout::statusText() const
{
    return m_form->status_label->text();
}

// The admitted ids of the current tab, in the manager's order. With five ids and the slider at 3
// the first three remain; at 0 the result is empty.
Obj::DefectIdList MeshAnalysisFlyout::selection() const
{
    Mavix::Graphics::IDefectManager* defects = manager();
    const int tab = m_form->defect_tabs->currentIndex();
    if (defects == nullptr || tab < 0 || tab >= kKinds)
        return {};
    Obj::DefectIdList ids = defects->ids(KindOfTab(tab), Obj::eDefectAllStates);
    const int admitted = m_kinds[size_t(tab)].slider->value();
    if (admitted >= 0 && size_t(admitted) < ids.size())
        ids.resize(size_t(admitted));
    return ids;
}

Obj::DefectPtr MeshAnalysisFlyout::currentDefect() const
{
    const Obj::DefectIdList ids = selection();
    Mavix::Graphics::IDefectManager* defects = manager();
    // The list may have become shorter since m_position was set, so the index is checked against
    // the fresh ids; -1 means no current defect.
    if (defects == nullptr || m_position < 0 || size_t(m_position) >= ids.size())
        return nullptr;
    return defects->defect(ids[size_t(m_position)]);
}

void MeshAnalysisFlyout::updateKind(int tab)
{
    KindWidgets& kind = m_kinds[size_t(tab)];
    const int total = count(tab);
    // Without the block, setRange and setValue would reach onSliderValueChanged, which drops the
    // current position and redraws in the middle of the update.
    const QSignalBlocker block(kind.slider);
    // A longer list admits everything; a shorter one keeps out as many
    // defects as the slider kept out before.
    const int before = kind.slider->maximum();
    // Must be read before setRange, which replaces the maximum and may clamp the value. A slider
    // at 7 of 10 leaves out 3: a new total of 8 gives 5, a total of 12 gives 12, and a total of 2
    // gives 0.
    const int leftOut = before - kind.slider->value();
    kind.slider->setRange(0, total);
    kind.slider->setValue(before < total ? total : std::max(0, total - leftOut));
    // arg() fills the lowest numbered place first, so %1 takes the total and %2 the admitted
    // number: "7 out of 10 selected".
    kind.count->setText(tr("%2 out of %1 selected").arg(total).arg(kind.slider->value()));
    kind.fixAll->setEnabled(total > 0 && !m_busy);
    kind.slider->setEnabled(total > 0 && !m_busy);
    if (tab == 1)
        m_form->hole_fix_type->setVisible(total > 0);
    m_form->defect_tabs->setTabEnabled(tab, total > 0);
}

void MeshAnalysisFlyout::OnDefectListChanged()
{
    // Disabling or switching tabs below can emit currentChanged. While this flag is set that slot
    // returns at once and drawSelection() does nothing, so the view is drawn once, at the end,
    // with all sliders adjusted.
    m_updating = true;
    int current = m_form->defect_tabs->currentIndex();
    for (int tab = 0; tab < kKinds; ++tab)
        updateKind(tab);
    // A tab that still has defects stays in front; otherwise the first one that has some takes its
    // place.
    if (count(current) == 0)
        for (int tab = 0; tab < kKinds; ++tab)
            if (count(tab) > 0) {
                m_form->defect_tabs->setCurrentIndex(tab);
                break;
            }
    Mavix::Graphics::IDefectManager* defects = manager();
    const int64_t all = defects != nullptr ? defects->count(Obj::eDefectAllTypes, Obj::eDefectAllStates) : 0;
    // An empty list means "no defects" only when the manager calls the list valid. Before a
    // detection it is empty as well, and the button then keeps its ordinary text.
    const bool analysed = defects != nullptr && defects->listState() == Mavix::Graphics::IDefectManager::eListValid;
    m_form->defect_tabs->setVisible(all > 0);
    m_form->refresh_button->setText(all == 0 && analysed
                                        ? QString(Kvl::Resource::String::MESH_DIAGNOSTICS_DETECT_ISSUES_NO_DEFECTS_TEXT)
                                        : QString(Kvl::Resource::String::MESH_DIAGNOSTICS_DETECT_ISSUES_TEXT));
    m_updating = false;
    updateButtons();
    drawSelection();
}

void MeshAnalysisFlyout::drawSelection()
{
    Mavix::Graphics::IDefectTool* tool = command != nullptr ? command->defectTool() : nullptr;
    // A hidden panel draws nothing; showEvent() catches up when it appears.
    if (tool != nullptr && !m_updating && isVisible())
        tool->showDefects(selection());
}

void MeshAnalysisFlyout::updateButtons()
{
    Mavix::Graphics::IDefectManager* defects = manager();
    const bool any = defects != nullptr && defects->count(Obj::eDefectAllTypes, Obj::eDefectAllStates) > 0;
    m_form->refresh_button->setEnabled(!m_busy);
    m_form->prev_button->setEnabled(any && !m_busy);
    m_form->next_button->setEnabled(any && !m_busy);
    // Stepping needs only some defect of any kind, but a repair needs a current one. If the
    // current tab admits none, the step handlers return without doing anything.
    m_form->fix_button->setEnabled(any && !m_busy && currentDefect() != nullptr);
    m_form->fix_button->setText(m_form->defect_tabs->currentIndex() == 2 ? tr("Remove") : tr("Fix"));
    for (KindWidgets& kind : m_kinds) {
        kind.previous->setEnabled(!m_busy);
        kind.next->setEnabled(!m_busy);
    }
}

void MeshAnalysisFlyout::OnBusyModeEntered()
{
    m_busy = true;
    // The bar and its cancel button appear only for a detection begun with the refresh button;
    // other operations lock the panel without them.
    showProgress(m_detecting);
    if (auto* frame = qobject_cast<Kvl::UiBase::FlyoutBase*>(parentWidget()))
        frame->EnterBusyMode();
    for (KindWidgets& kind : m_kinds) {
        kind.fixAll->setEnabled(false);
        kind.slider->setEnabled(false);
    }
    updateButtons();
}

void MeshAnalysisFlyout::OnAllMeshOperationsCommitted(const QString& message)
{
    // Cleared before the refresh below, because updateKind() and updateButtons() read it to decide
    // what to enable.
    m_busy = false;
    m_detecting = false;
    showProgress(false);
    if (auto* frame = qobject_cast<Kvl::UiBase::FlyoutBase*>(parentWidget()))
        frame->ExitBusyMode();
    m_form->status_label->setText(message);
    m_position = -1;
    // After an operation the first kind that has defects is shown.
    for (int tab = 0; tab < kKinds; ++tab)
        if (count(tab) > 0) {
            m_form->defect_tabs->setCurrentIndex(tab);
            break;
        }
    OnDefectListChanged();
    // The first admitted defect becomes the current one, but a hidden panel does not move the
    // camera.
    if (isVisible() && !selection().empty()) {
        m_position = 0;
        (void)showDefect(currentDefect());
    }
}

void MeshAnalysisFlyout::OnSceneReset()
{
    m_position = -1;
    m_form->status_label->clear();
    OnDefectListChanged();
}

bool MeshAnalysisFlyout::showDefect(const Obj::DefectPtr& defect)
{
    Mavix::Graphics::Viewport* viewport = m_view != nullptr ? m_view->getViewport() : nullptr;
    Mavix::Graphics::IGraphicsSystem* graphics = Mavix::Graphics::GetYgsCtrl();
    if (!defect || viewport == nullptr || graphics == nullptr || graphics->toolsController() == nullptr)
        return false;
    Mavix::Graphics::IToolsController* tools = graphics->toolsController();
    Mavix::Graphics::IDefectSelectionTool* select = tools->createDefectSelectionTool(viewport);
    if (select == nullptr)
        return false;
    Mavix::Graphics::IDefectTool* highlight = command != nullptr ? command->defectTool() : nullptr;
    bool selected = false;
    // The highlight gets the new id only after the selection was applied. On failure it keeps the
    // value set here, and the function returns false without moving the camera.
    if (select->selectDefect(defect)) {
        if (highlight != nullptr)
            highlight->setCurrentDefect(0xffffffffu);
        // This local hides the method of the same name inside the block, hence this->selection()
        // further down.
        Mavix::Graphics::QvmSelectionManager* selection = viewport->selectionManager();
        selection->clearSelection();
        selected = selection->applyToolSelection(select);
        if (selected && highlight != nullptr) {
            // Drawn in the defect colour of its type.
            highlight->setCurrentDefect(defect->id);
            highlight->showDefects(this->selection());
        }
        // Reached whether or not the selection was applied, so the change begun by
        // clearSelection() is closed in both cases.
        selection->finishSelectionChange();
    }
    tools->releaseTool(select);
    if (selected)
        FrameDefect(m_view, *defect);
    const Obj::DefectIdList ids = selection();
    // A defect may be shown that the current tab does not admit, being of another kind or beyond
    // the slider. It then has no position, the fix button is disabled, and the next step starts at
    // the first admitted defect.
    const auto at = std::find(ids.begin(), ids.end(), defect->id);
    m_position = at != ids.end() ? int(at - ids.begin()) : -1;
    updateButtons();
    return selected;
}

void MeshAnalysisFlyout::on_refresh_button_clicked()
{
    if (command == nullptr || m_busy)
        return;
    m_position = -1;
    // Set before the request because OnBusyModeEntered() reads it to decide on the progress bar. A
    // refused request takes it back.
    m_detecting = true;
    if (!command->refreshDefectList(true, true)) {
        m_detecting = false;
        showProgress(false);
    }
}

void MeshAnalysisFlyout::on_next_button_clicked()
{
    const Obj::DefectIdList ids = selection();
    if (ids.empty() || m_busy)
        return;
    // Wraps around: with three ids, 2 goes to 0, and -1 goes to 0 as well. A non-empty list
    // implies that the manager exists, so it is used unchecked.
    m_position = (m_position + 1) % int(ids.size());
    (void)showDefect(manager()->defect(ids[size_t(m_position)]));
}

void MeshAnalysisFlyout::on_prev_button_clicked()
{
    const Obj::DefectIdList ids = selection();
    if (ids.empty() || m_busy)
        return;
    // Both 0 and -1 go to the last defect, so stepping back with no current one starts at the end.
    m_position = m_position <= 0 ? int(ids.size()) - 1 : m_position - 1;
    (void)showDefect(manager()->defect(ids[size_t(m_position)]));
}

int MeshAnalysisFlyout::fillTypeOf(uint32_t type) const
{
    if (type != Obj::eDefectHole)
        return Mavix::Graphics::eFillFlat;
    // The first entry of the box means a smooth fill, any other a flat one. Kinds other than holes
    // do not consult the box.
    return m_form->hole_fix_type->currentIndex() == 0 ? Mavix::Graphics::eFillSmooth : Mavix::Graphics::eFillFlat;
}

void MeshAnalysisFlyout::fix(const Obj::DefectIdList& ids, uint32_t type)
{
    if (command == nullptr || m_busy || ids.empty())
        return;
    (void)command->fixDefects(ids, Mavix::Graphics::EQvmFillType(fillTypeOf(type)));
}

void MeshAnalysisFlyout::on_fix_button_clicked()
{
    // The type comes from the defect itself and not from the tab.
    if (const Obj::DefectPtr defect = currentDefect())
        fix({defect->id}, defect->type);
}

// Repairs the admitted defects of the current tab, not the whole kind: with the slider at 3 of 5,
// three are repaired. At 0 the list is empty and fix() returns.
void MeshAnalysisFlyout::onFixAll()
{
    const int tab = m_form->defect_tabs->currentIndex();
    fix(selection(), KindOfTab(tab));
}

void MeshAnalysisFlyout::on_defect_tabs_currentChanged(int index)
{
    if (index < 0 || m_updating)
        return;
    m_position = -1;
    updateButtons();
    drawSelection();
}

// The slider does not track: this comes on release or from a step button,
// and the admitted defects are drawn in the view from now on.
void MeshAnalysisFlyout::onSliderValueChanged(int)
{
    // Rewrites all four counts, so it need not know which slider changed.
    for (int tab = 0; tab < kKinds; ++tab) {
        KindWidgets& kind = m_kinds[size_t(tab)];
        kind.count->setText(tr("%2 out of %1 selected").arg(kind.slider->maximum()).arg(kind.slider->value()));
    }
    m_position = -1;
    updateButtons();
    drawSelection();
}

// While the handle is dragged only the count follows it.
void MeshAnalysisFlyout::onSliderMoved(int value)
{
    // Uses the passed value because value() keeps the old number until the handle is released.
    for (KindWidgets& kind : m_kinds)
        if (sender() == kind.slider)
            kind.count->setText(tr("%2 out of %1 selected").arg(kind.slider->maximum()).arg(value));
}

void MeshAnalysisFlyout::onStepClicked()
{
    for (KindWidgets& kind : m_kinds) {
        // setValue emits valueChanged, so the count, the buttons and the drawing follow through
        // onSliderValueChanged. At either end of the range nothing happens.
        if (sender() == kind.previous && kind.slider->value() > kind.slider->minimum())
            kind.slider->setValue(kind.slider->value() - 1);
        else if (sender() == kind.next && kind.slider->value() < kind.slider->maximum())
            kind.slider->setValue(kind.slider->value() + 1);
    }
}

void MeshAnalysisFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    OnDefectListChanged();
}

void MeshAnalysisFlyout::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // An empty list takes the highlights out of the view, so that they do not outlast the panel.
    if (Mavix::Graphics::IDefectTool* tool = command != nullptr ? command->defectTool() : nullptr)
        tool->showDefects({});
}

} // namespace Kvl::UiToolkit
