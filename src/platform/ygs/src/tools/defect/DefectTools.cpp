/*
 * Connects a viewport's defect tools to the mesh analysis and repair code and to the scene's
 * DefectManager. DefectTool runs an analysis on the calling thread or on a worker, and AnalyseInto
 * puts the result into the manager. Showing and picking defects then read from that list. FixTool
 * takes ids from the same list, edits a snapshot of the model, swaps it in with an undo step and
 * analyses again, so the list describes the repaired mesh. DefectSelectionTool turns defects into
 * a set of faces for the selection.
 */
#include "tools/defect/DefectTools.h"

#include "YgsLog.h"
#include "model/ModelHolder.h"
#include "pick/ScenePicking.h"
#include "tools/defect/DefectManager.h"
#include "tools/defect/MeshDefects.h"
#include "tools/defect/MeshRepair.h"
#include "view/ViewRenderSettingController.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/ITaskCompletionHandler.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/Graphics/Viewport.h>

#include <algorithm>
#include <cmath>
#include <shared_mutex>

namespace Mavix::Graphics {

ITaskCompletionHandler::~ITaskCompletionHandler() = default;
IDefectTool::~IDefectTool() = default;
IFixTool::~IFixTool() = default;
IDefectSelectionTool::~IDefectSelectionTool() = default;

namespace {

QvmScene* SceneOf(Viewport* viewport)
{
    return viewport != nullptr ? dynamic_cast<QvmScene*>(viewport->getScene()) : nullptr;
}

DefectManager* ManagerOf(QvmScene* scene)
{
    return scene != nullptr ? static_cast<DefectManager*>(scene->defectManager()) : nullptr;
}

// The returned pointer is borrowed from keep, so the caller has to hold keep for as long as it
// uses the model.
QvmModel* MainModel(QvmScene* scene, Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode>& keep)
{
    if (scene == nullptr)
        return nullptr;
    keep = scene->getMainModelInternal();
    return dynamic_cast<QvmModel*>(keep.get());
}

bool SettingsUsable(const DefectDetectionSettings& s)
{
    // The finite test turns away infinities and NaN before the range is looked at.
    const auto angle = [](double a) { return std::isfinite(a) && a >= 0.0 && a <= 360.0; };
    return angle(s.spikeAngle) && angle(s.tunnelAngle) && std::isfinite(s.islandSizeFactor) && s.islandSizeFactor >= 0.0
           && s.islandSizeFactor <= 1.0;
}

// Analyses the model's geometry as it is now and lists the result.
Core::EQvmStatus AnalyseInto(QvmScene* scene, const DefectDetectionSettings& settings, const DefectProgress& progress)
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> keep;
    QvmModel* model = MainModel(scene, keep);
    if (model == nullptr) {
        YgsLog(Core::eLogError, L"defect analysis: the scene has no model");
        return Core::eQvmInvalidArgument;
    }
    DefectManager* manager = ManagerOf(scene);
    const std::shared_ptr<ModelHolder> holder = model->holder();
    DefectAnalysis analysis;
    uint64_t version = 0;
    {
        // Version and mesh are read under one lock, so the version stored with the list is that of
        // the geometry analysed. The lock is released before the manager is given the result.
        std::shared_lock<std::shared_mutex> lock(holder->mutex);
        version = holder->version.load();
        analysis = AnalyzeMesh(holder->data->mesh, settings, progress, manager->nextId());
    }
    // A cancelled analysis returns before setDefects, which leaves the previous list in place.
    if (!analysis.completed)
        return Core::eQvmCancelled;
    manager->setDefects(std::move(analysis.defects), analysis.parts, model->getModelId(), version, settings);
    return Core::eQvmSuccess;
}

} // namespace

DefectTool::DefectTool(Viewport* viewport) : ToolBase(EQvmToolKind::Defect, SceneOf(viewport)), m_viewport(viewport) {}

DefectTool::~DefectTool()
{
    // Cancels and waits for a worker's analysis first, because its lambda uses this object's
    // members.
    waitForAnalysis();
    waitForIdle();
}

void DefectTool::prepare()
{
    {
        // The lock is confined to this block because setCurrentDefect below takes the same mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown.clear();
    }
    drawShown({});
    // The value m_current starts with, meaning that no defect is current. As long as no listed
    // defect has this id, the selection gets its own colour back.
    setCurrentDefect(0xffffffffu);
}

void DefectTool::setHighlightColor(uint32_t typeMask, const Objects::Color4& color)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stores one entry for each type bit, so a mask with two bits set fills two entries.
    // highlightColor looks up the exact value it is given and falls back to a fixed colour when
    // there is no entry.
    for (uint32_t bit = 1; bit <= Objects::eDefectDebug; bit <<= 1)
        if (typeMask & bit)
            m_colors[bit] = color;
}

Objects::Color4 DefectTool::highlightColor(uint32_t type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_colors.find(type);
    return it != m_colors.end() ? it->second : Objects::Color4{0.94f, 0.29f, 0.16f, 0.7f};
}

bool DefectTool::setDetectionSettings(const DefectDetectionSettings* settings)
{
    if (settings == nullptr || !SettingsUsable(*settings)) {
        YgsLog(Core::eLogError, L"defect tool: detection settings refused (angles must lie in 0..360 and the island "
                                L"factor in 0..1)");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = *settings;
    return true;
}

DefectDetectionSettings DefectTool::detectionSettings() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings;
}

Core::EQvmStatus DefectTool::analyse()
{
    m_progress = 0;
    // Works on a copy of the settings, so a change made during the analysis takes effect at the
    // next one.
    const DefectDetectionSettings settings = detectionSettings();
    const Core::EQvmStatus status = AnalyseInto(scene(), settings, [this](int percent) {
        m_progress = percent;
        reportProgress(percent);
        // Returning false makes the analysis stop at this report, so a cancel is noticed between
        // steps and not at once.
        return !m_cancel.load();
    });
    std::lock_guard<std::mutex> lock(m_mutex);
    // Once a first analysis has succeeded this stays true, even if a later one is cancelled or
    // fails.
    m_filled = m_filled || status == Core::eQvmSuccess;
    return status;
}

// The unnamed flag has no effect on the result. m_running admits one analysis at a time, and a
// second call returns false without waiting for the first.
bool DefectTool::detect(bool)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running)
            return false;
        m_running = true;
    }
    m_cancel = false;
    const Core::EQvmStatus status = analyse();
    // Notified under the lock: once it is released a waiting shut-down may
    // return and the tool be destroyed.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    m_ended.notify_all();
    return status == Core::eQvmSuccess;
}

bool DefectTool::detect(ITaskCompletionHandler* handler, bool)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running)
            return false;
        m_running = true;
    }
    m_cancel = false;
    const bool queued = Core::dispatchAsync(
        [this, handler] {
            // The handler is called on the worker without the lock and before m_running is
            // cleared. From inside it isReady is therefore still false and a new detect is
            // refused.
            const Core::EQvmStatus status = analyse();
            if (handler != nullptr)
                (*handler)(status == Core::eQvmCancelled ? Core::eQvmTaskCancelled : Core::eQvmTaskEnded, status);
            // Notified under the lock: once it is released the tool may be gone.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
            m_ended.notify_all();
        },
        Core::eQoSUserInitiated);
    // When the pool takes no work the lambda never runs, so m_running is cleared here and the
    // handler gets its ending on the calling thread. Otherwise later calls would be refused and
    // waitForAnalysis would never return.
    if (!queued) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
        }
        YgsLog(Core::eLogError, L"defect tool: the worker pool refused the analysis");
        if (handler != nullptr)
            (*handler)(Core::eQvmTaskEnded, Core::eQvmFailure);
    }
    return queued;
}

bool DefectTool::isReady() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_filled && !m_running;
}

void DefectTool::waitForAnalysis()
{
    // The flag is set before waiting, so a running analysis ends at its next progress report. The
    // condition tests m_running, so the wait returns at once when nothing is running.
    m_cancel = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ended.wait(lock, [this] { return !m_running; });
}

// The viewport may be gone by now (a tool replaced after a change of scene),
// so the selection's colour is given back when the current defect is
// dropped, not here.
void DefectTool::shutDown()
{
    waitForAnalysis();
}

// Turns the pixel into a ray, takes the surface hit and asks the manager for the defects of the
// hit face. A hit on a model other than the main one gives nothing, because the listed face
// numbers belong to the main model.
Objects::DefectPtrList DefectTool::defectsAt(float x, float y) const
{
    QvmScene* target = scene();
    const CameraController* camera = m_viewport != nullptr ? m_viewport->cameraController() : nullptr;
    Objects::Ray3<float> ray;
    if (target == nullptr || camera == nullptr || !camera->rayThroughPixel(x, y, ray))
        return {};
    SurfaceHit hit;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> keep;
    QvmModel* model = MainModel(target, keep);
    if (model == nullptr || !PickModelSurface(target, ray, true, hit, m_viewport->selectionManager())
        || hit.model != static_cast<Hwx::Graphics::ARenderNode*>(model))
        return {};
    Objects::OctreeNodeAddress address;
    address.modelId = model->getModelId();
    return target->defectManager()->defectsAt(address, int32_t(hit.face));
}

void DefectTool::showDefects(const Objects::DefectIdList& ids)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown = ids;
    }
    drawShown(ids);
}

void DefectTool::drawShown(const Objects::DefectIdList& ids)
{
    // Shared by all defect tools, so two highlights never carry the same serial, even when they
    // come from different viewports.
    static std::atomic<uint64_t> serials{0};
    auto* settings = m_viewport != nullptr
                         ? static_cast<ViewRenderSettingController*>(m_viewport->renderSettingController())
                         : nullptr;
    if (settings == nullptr)
        return;
    QvmScene* target = scene();
    DefectManager* manager = ManagerOf(target);
    auto highlight = std::make_shared<FaceHighlight>();
    // MainModelVersion writes the model id and mesh version straight into the highlight, which
    // ties the face numbers to the geometry they were listed for.
    if (!ids.empty() && manager != nullptr && manager->listState() == IDefectManager::eListValid
        && MainModelVersion(target, highlight->modelId, highlight->meshVersion)) {
        // Faces are gathered by type so that each type becomes one group with one colour. Ids that
        // are no longer listed are passed over.
        std::map<uint32_t, std::vector<uint32_t>> byType;
        for (uint32_t id : ids)
            if (const Objects::DefectPtr defect = manager->defect(id))
                byType[defect->type].insert(byType[defect->type].end(), defect->faces.begin(), defect->faces.end());
        for (auto& [type, faces] : byType)
            highlight->groups.push_back({highlightColor(type), std::move(faces)});
    }
    if (highlight->groups.empty()) {
        // A null highlight takes away the one drawn before.
        settings->setFaceHighlight(nullptr);
        return;
    }
    highlight->serial = ++serials;
    settings->setFaceHighlight(std::move(highlight));
}

void DefectTool::setCurrentDefect(uint32_t id)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_current = id;
    }
    highlightCurrent(id);
}

void DefectTool::highlightCurrent(uint32_t id)
{
    QvmSelectionManager* selection = m_viewport != nullptr ? m_viewport->selectionManager() : nullptr;
    if (selection == nullptr)
        return;
    QvmScene* target = scene();
    const Objects::DefectPtr defect = target != nullptr ? target->defectManager()->defect(id) : nullptr;
    // Fetched before the lock below, since highlightColor locks the same mutex.
    const Objects::Color4 color = defect ? highlightColor(defect->type) : Objects::Color4();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (defect) {
        // The selection's own colour is saved when the first defect becomes current and not again
        // while one stays current. Going from a red defect to a blue one and then to none
        // therefore restores the original colour, not red.
        if (!m_selectionColorSaved) {
            m_selectionColor = selection->highlightColor();
            m_selectionColorSaved = true;
        }
        selection->setHighlightColor(color);
    } else if (m_selectionColorSaved) {
        selection->setHighlightColor(m_selectionColor);
        m_selectionColorSaved = false;
    }
}

int32_t DefectTool::doWork()
{
    // A refused or unsuccessful detect is told apart by the cancel flag alone.
    return detect(true) ? eOpSuccess : (m_cancel ? eOpCancelled : eOpFailed);
}

FixTool::FixTool(Viewport* viewport) : ToolBase(EQvmToolKind::Fix, SceneOf(viewport)) {}

void FixTool::setDefects(const Objects::DefectIdList& ids)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ids = ids;
}

Objects::DefectIdList FixTool::repairedDefects() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_repaired;
}

Objects::DefectIdList FixTool::failedDefects() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

std::wstring FixTool::failureText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_why;
}

// Clears the last run's results, then refuses an empty request or a list that no longer fits the
// mesh. In the second case every requested id is reported as failed.
int32_t FixTool::onStart()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_repaired.clear();
    m_failed.clear();
    m_why.clear();
    if (m_ids.empty()) {
        m_why = L"no defect to repair";
        return eOpInvalidInput;
    }
    DefectManager* manager = ManagerOf(scene());
    if (manager == nullptr || manager->listState() != IDefectManager::eListValid) {
        m_failed = m_ids;
        m_why = L"the defect list does not match the mesh; analyse it again";
        return eOpInvalidInput;
    }
    return eOpSuccess;
}

// Copies the requested defects, repairs a snapshot, installs it if it changed, and analyses the
// result. The requested ids are copied first, so a later setDefects does not alter this run.
int32_t FixTool::doWork()
{
    QvmScene* target = scene();
    DefectManager* manager = ManagerOf(target);
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> keep;
    QvmModel* model = MainModel(target, keep);
    Objects::DefectIdList ids;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ids = m_ids;
    }
    const auto failAll = [&](const std::wstring& why) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failed = ids;
        m_why = why;
        return eOpFailed;
    };
    if (model == nullptr || manager == nullptr)
        return failAll(L"the scene has no model");
    std::vector<Objects::Defect> defects;
    Objects::DefectIdList unknown;
    // Ids that left the list since onStart are set aside and added to the failures at the end,
    // while the rest are still repaired.
    for (uint32_t id : ids) {
        if (Objects::DefectPtr d = manager->defect(id))
            defects.push_back(*d);
        else
            unknown.push_back(id);
    }
    const std::shared_ptr<ModelHolder> holder = model->holder();
    std::shared_ptr<IO::ModelData> before;
    {
        std::shared_lock<std::shared_mutex> lock(holder->mutex);
        // Keeps the data from before the repair for the undo step.
        before = holder->data;
    }
    // Asked for every listed defect of its types ("Fill all holes", "Repair
    // all"), the repair goes on while a round still mends something, so that
    // what one edit uncovers is mended in the same step.
    uint32_t asked = 0;
    for (const Objects::Defect& d : defects)
        asked |= d.type;
    // The repeated repair is used when every listed defect of the requested types was asked for.
    // With 4, 6 and 9 listed and 4 and 6 requested, 9 is missing and a single pass is made.
    const Objects::DefectIdList listed = manager->ids(asked, Objects::eDefectAllStates);
    const bool whole = !defects.empty() && unknown.empty()
                       && std::all_of(listed.begin(), listed.end(),
                                      [&](uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
    const DefectDetectionSettings settings = manager->settings();
    // The repair edits this snapshot, which reaches the model through replaceData if something
    // changed.
    std::shared_ptr<IO::ModelData> edited = model->snapshot();
    reportProgress(10);
    RepairResult result =
        whole ? RepairMeshRepeatedly(*edited, defects, asked, settings, m_fill) : RepairMesh(*edited, defects, m_fill);
    reportProgress(60);
    if (result.changed) {
        model->replaceData(edited);
        target->undoManager()->recordStep(model, before);
    }
    // What is left is what a new analysis finds.
    const Core::EQvmStatus analysed = AnalyseInto(target, settings, {});
    reportProgress(100);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_repaired = result.repaired;
    m_failed = result.failed;
    if (whole && analysed == Core::eQvmSuccess) {
        // The ids of what is still listed of the types asked for.
        m_failed = manager->ids(asked, Objects::eDefectAllStates);
        if (m_failed.empty())
            m_repaired = ids;
    }
    m_failed.insert(m_failed.end(), unknown.begin(), unknown.end());
    m_why = result.why;
    // The repair's own reason comes first, and the later texts fill in when there is none.
    if (!unknown.empty() && m_why.empty())
        m_why = L"a defect is no longer listed";
    if (analysed != Core::eQvmSuccess && m_why.empty())
        m_why = L"the repaired mesh could not be analysed again";
    return m_failed.empty() && analysed == Core::eQvmSuccess ? eOpSuccess : eOpFailed;
}

DefectSelectionTool::DefectSelectionTool(Viewport* viewport)
    : ViewSelectionTool(EQvmToolKind::DefectSelection, viewport)
{}

void DefectSelectionTool::setDefects(const Objects::DefectPtrList& defects)
{
    // Replaces the faces chosen before. Defects may share faces, so the combined list is sorted
    // and each face kept once, and null entries are skipped.
    m_state.faces.clear();
    for (const Objects::DefectPtr& d : defects)
        if (d)
            m_state.faces.insert(m_state.faces.end(), d->faces.begin(), d->faces.end());
    std::sort(m_state.faces.begin(), m_state.faces.end());
    m_state.faces.erase(std::unique(m_state.faces.begin(), m_state.faces.end()), m_state.faces.end());
}

bool DefectSelectionTool::selectDefect(const Objects::DefectPtr& defect)
{
    // A defect without faces is refused before setDefects, which keeps the previous choice.
    if (!defect || defect->faces.empty())
        return false;
    setDefects({defect});
    return true;
}

} // namespace Mavix::Graphics
