/*
 * Grows a patch of faces from picked seeds across shared vertices, held in by barriers, isolation
 * and thresholds on normal and colour. A press goes through beginPatchSelection, which stores
 * geometry, colours and a seed; selectPatch then copies its inputs, floods without holding m_mutex
 * and stores the result. Afterwards grow adds or strips one ring, and doWork repeats the last
 * seeds with the current settings. m_runMutex admits one growth at a time, while m_mutex guards
 * inputs and result for short moments; where both are needed, m_runMutex comes first.
 */
#include "selection/SmartSelectionTool.h"

#include "model/ModelHolder.h"
#include "pick/ScenePicking.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/ModelData.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <shared_mutex>

namespace Mavix::Graphics {

ISmartSelectionTool::~ISmartSelectionTool() = default;

namespace {

using Vec3 = Objects::Vector3<float>;
constexpr size_t kCancelCheckInterval = 4096;

// Cosine falls steadily from 0 to 180 degrees, so comparing cosines replaces comparing angles: a
// limit of 60 becomes 0.5, and a dot product below that is too steep. An input of 200 counts as
// 180.
float CosineOf(float degrees)
{
    return std::cos(std::clamp(degrees, 0.0f, 180.0f) * 3.14159265f / 180.0f);
}

// Needs an ascending list. Barriers and patch are kept sorted for this, and the shown faces arrive
// sorted.
bool Contains(const std::vector<uint32_t>& sorted, uint32_t face)
{
    return std::binary_search(sorted.begin(), sorted.end(), face);
}

} // namespace

SmartSelectionTool::SmartSelectionTool(Viewport* viewport) : ViewSelectionTool(EQvmToolKind::SmartSelection, viewport)
{}

SmartSelectionTool::~SmartSelectionTool()
{
    // Raised before waiting for the lock, so a running growth can leave its loop at the next check
    // instead of finishing the flood.
    m_cancel = true;
    std::lock_guard<std::mutex> run(m_runMutex); // a growth on a worker ends first
    waitForIdle();
}

// The reference is to the copy, so a growth that replaces m_patch leaves the caller's list intact
// until the next call here.
const std::vector<uint32_t>& SmartSelectionTool::selectedFaces() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy the selection manager reads lives in the shared state, which
    // only the calling thread touches.
    const_cast<ViewSelectionState&>(m_state).faces = m_patch;
    return m_state.faces;
}

void SmartSelectionTool::setSelectMode(ESmartSelectMode mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.mode = mode;
}

ESmartSelectMode SmartSelectionTool::selectMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings.mode;
}

void SmartSelectionTool::useColor(bool use)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.color = use;
}

void SmartSelectionTool::setColorThreshold(int threshold)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.colorThreshold = std::clamp(threshold, 0, 442);
}

void SmartSelectionTool::useGeometry(bool use)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.geometry = use;
}

void SmartSelectionTool::setNormalThreshold(float degrees)
{
    // A non-finite angle keeps the former threshold. Finite ones are stored as given and limited
    // only when CosineOf uses them.
    if (!std::isfinite(degrees))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.normalThreshold = degrees;
}

void SmartSelectionTool::setEdgeThreshold(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.edgeThreshold = degrees;
}

bool SmartSelectionTool::faceAt(float x, float y, uint32_t& face)
{
    Objects::Ray3<float> ray;
    if (!m_state.rayAt(x, y, ray))
        return false;
    auto* scene = dynamic_cast<QvmScene*>(m_state.viewport()->getScene());
    const Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> main =
        scene != nullptr ? scene->getMainModelInternal() : nullptr;
    const Hwx::Objects::AutoPtr<QvmSelectionSet> isolation = m_state.viewport()->selectionManager()->getIsolationSet();
    SurfaceHit hit;
    if (!main
        || !PickModelItem(main.get(), ray, m_state.visibleOnly, isolation.get(), std::numeric_limits<float>::infinity(),
                          hit))
        return false;
    face = hit.face;
    return true;
}

// Fills a flat table of three floats per face, channel k of face f at 3 * f + k. The table stays
// empty when the model has no matching colours, which switches the colour test off in selectPatch.
void SmartSelectionTool::captureColors(const SelectionContext& context)
{
    auto* scene = dynamic_cast<QvmScene*>(m_state.viewport()->getScene());
    const Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> main =
        scene != nullptr ? scene->getMainModelInternal() : nullptr;
    auto* model = dynamic_cast<QvmModel*>(main.get());
    std::vector<float> colors;
    if (model != nullptr) {
        const std::shared_ptr<ModelHolder> holder = model->holder();
        // Held while the mesh is read and released at the end of this block, before m_mutex is
        // taken, so the two locks are never held together here.
        std::shared_lock<std::shared_mutex> read(holder->mutex);
        const IO::ModelData& data = *holder->data;
        const size_t faces = context.geometry->faceCount();
        // Colours are looked up by the ray scene's face numbers, so they are used only when the
        // mesh has the same number of faces.
        if (data.hasColors && data.mesh.has_vertex_colors() && data.mesh.n_faces() == faces) {
            colors.resize(3 * faces);
            for (size_t f = 0; f != faces; ++f) {
                uint32_t v[3];
                context.geometry->rays().faceVertices(uint32_t(f), v);
                for (int k = 0; k < 3; ++k) {
                    float sum = 0.0f;
                    for (uint32_t i : v)
                        if (i < data.mesh.n_vertices())
                            sum += data.mesh.color(IO::QvmTriMesh::VertexHandle{int(i)})[k];
                    // The face takes the mean of its corners: 30, 60 and 90 in one channel give
                    // 60.
                    colors[3 * f + k] = sum / 3.0f;
                }
            }
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_colors = std::move(colors);
}

bool SmartSelectionTool::hitTestPositive(float x, float y)
{
    uint32_t face = 0;
    if (isBusy() || !faceAt(x, y, face))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Duplicates are kept: a face picked twice weighs double in the seed means, yet enters the
    // patch once. No geometry is stored here; that is left to beginPatchSelection.
    m_seeds.push_back(face);
    return true;
}

bool SmartSelectionTool::hitTestNegative(float x, float y)
{
    uint32_t face = 0;
    if (isBusy() || !faceAt(x, y, face))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Inserting at the lower bound keeps the list sorted and free of duplicates, as Contains
    // needs. selectPatch does not clear it, so a barrier also holds for later patches.
    auto at = std::lower_bound(m_barriers.begin(), m_barriers.end(), face);
    if (at == m_barriers.end() || *at != face)
        m_barriers.insert(at, face);
    // A face marked negative leaves the patch at once.
    auto inPatch = std::lower_bound(m_patch.begin(), m_patch.end(), face);
    if (inPatch != m_patch.end() && *inPatch == face)
        m_patch.erase(inPatch);
    return true;
}

bool SmartSelectionTool::beginPatchSelection(float x, float y)
{
    uint32_t face = 0;
    SelectionContext context;
    if (isBusy() || !faceAt(x, y, face) || !m_state.capture(context))
        return false;
    // The lambda limits the lock to this test. captureColors locks m_mutex itself, and a
    // std::mutex must not be locked twice by one thread. An empty table also counts as new, so a
    // model without colours is looked at on each press.
    const bool newGeometry = [&] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_geometry != context.geometry || m_colors.empty();
    }();
    if (newGeometry)
        captureColors(context);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_geometry = context.geometry;
    m_isolated = context.isolated;
    m_shown = std::move(context.shown);
    m_seeds.push_back(face);
    return true;
}

void SmartSelectionTool::selectPatch()
{
    std::lock_guard<std::mutex> run(m_runMutex);
    m_busy = true;
    m_cancel = false;
    Settings settings;
    std::vector<uint32_t> seeds, barriers, shown;
    std::shared_ptr<const ScreenSelection::FaceGeometry> geometry;
    std::vector<float> colors;
    bool isolated = false;
    {
        // Everything is copied in one go, so the flood works on a consistent set and setters need
        // not wait for it. A setting changed meanwhile takes effect in the next growth.
        std::lock_guard<std::mutex> lock(m_mutex);
        settings = m_settings;
        seeds = m_seeds;
        barriers = m_barriers;
        geometry = m_geometry;
        shown = m_shown;
        isolated = m_isolated;
        colors = m_colors;
    }
    std::vector<uint32_t> patch;
    if (geometry && !seeds.empty()) {
        const size_t faceCount = geometry->faceCount();
        auto unit = [&](uint32_t f) { return geometry->normal(f).normalized(); };
        Vec3 seedNormal(0, 0, 0);
        float seedColor[3] = {0, 0, 0};
        // Unit normals are summed so that a large face weighs no more than a small one. Colours
        // are averaged: seeds with 100 and 200 in a channel add 50 and 100, giving 150.
        for (uint32_t s : seeds) {
            seedNormal += unit(s);
            for (int k = 0; k < 3 && !colors.empty(); ++k)
                seedColor[k] += colors[3 * s + k] / float(seeds.size());
        }
        seedNormal = seedNormal.normalized();
        const bool byColor = settings.color && settings.mode == eSmartColor && !colors.empty();
        const bool byGeometry = settings.geometry;
        const float normalCosine = CosineOf(settings.normalThreshold);
        const float edgeCosine = CosineOf(settings.edgeThreshold);
        // Squared to match the squared distance below and spare a root. A threshold of 20 gives
        // 400: differences of 12, 12 and 8 sum to 352 and join, while 12, 12 and 12 sum to 432 and
        // do not.
        const float colorLimit = float(settings.colorThreshold) * float(settings.colorThreshold);
        auto joins = [&](uint32_t from, uint32_t face) {
            if ((isolated && !Contains(shown, face)) || Contains(barriers, face))
                return false;
            const Vec3 n = unit(face);
            // The first test limits the total turn from the seeds, the second the turn in one
            // step. With limits of 45 and 15 degrees and one seed, a surface bending 10 degrees
            // per face admits the fourth face at 40 and refuses the fifth at 50.
            if (byGeometry && (n.dot(seedNormal) < normalCosine || n.dot(unit(from)) < edgeCosine))
                return false;
            if (byColor) {
                float distance = 0.0f;
                for (int k = 0; k < 3; ++k) {
                    const float d = colors[3 * face + k] - seedColor[k];
                    distance += d * d;
                }
                if (distance > colorLimit)
                    return false;
            }
            return true;
        };
        std::vector<char> inPatch(faceCount, 0);
        std::vector<uint32_t> front;
        for (uint32_t s : seeds) {
            // Seeds skip the joins test; only range, repetition and barriers can keep one out.
            if (s < faceCount && !inPatch[s] && !Contains(barriers, s)) {
                inPatch[s] = 1;
                front.push_back(s);
                patch.push_back(s);
            }
        }
        std::vector<uint32_t> around;
        size_t visited = 0;
        // The flag is read once every 4096 faces taken from the stack. After a cancel, the faces
        // gathered so far are still sorted and stored as the patch.
        while (!front.empty() && !(++visited % kCancelCheckInterval == 0 && m_cancel.load())) {
            const uint32_t face = front.back();
            front.pop_back();
            geometry->neighbours(face, around);
            for (uint32_t next : around) {
                // A refused face is not marked, because another neighbour at a gentler angle may
                // still admit it later.
                if (inPatch[next] || !joins(face, next))
                    continue;
                inPatch[next] = 1;
                front.push_back(next);
                patch.push_back(next);
            }
        }
        std::sort(patch.begin(), patch.end());
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_patch = std::move(patch);
        // Remembered so that doWork can repeat this growth. A run without seeds stores an empty
        // list, after which doWork has nothing to repeat.
        m_lastSeeds = std::move(seeds);
        m_seeds.clear(); // the next press starts a new patch
    }
    m_busy = false;
}

void SmartSelectionTool::grow(bool growing)
{
    if (isBusy())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_geometry || m_patch.empty())
        return;
    std::vector<uint32_t> around;
    std::vector<uint32_t> next;
    // Results go to a separate list while m_patch stays unchanged, so one call moves the rim by a
    // single ring. Growing respects isolation and barriers but not the thresholds; shrinking drops
    // each face that has a vertex neighbour outside the patch.
    for (uint32_t face : m_patch) {
        m_geometry->neighbours(face, around);
        if (growing) {
            for (uint32_t f : around)
                if ((!m_isolated || Contains(m_shown, f)) && !Contains(m_barriers, f))
                    next.push_back(f);
            next.push_back(face);
        } else if (std::all_of(around.begin(), around.end(), [&](uint32_t f) { return Contains(m_patch, f); })) {
            next.push_back(face); // inside faces stay; the patch's rim goes
        }
    }
    // Neighbouring faces report the same faces many times when growing; unique removes only
    // adjacent repeats, so the sort must come first.
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    m_patch = std::move(next);
}

bool SmartSelectionTool::isPatchSelectionPossible() const
{
    auto* scene = dynamic_cast<QvmScene*>(m_state.viewport()->getScene());
    const Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    return model != nullptr && model->getFaceCount() > 0;
}

int32_t SmartSelectionTool::doWork()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_lastSeeds.empty())
            return eOpInvalidInput;
        if (m_seeds.empty())
            m_seeds = m_lastSeeds; // the same patch, with the thresholds now set
    }
    // Called after the block above has released m_mutex, since selectPatch takes m_runMutex and
    // then m_mutex itself.
    selectPatch();
    return eOpSuccess;
}

} // namespace Mavix::Graphics
