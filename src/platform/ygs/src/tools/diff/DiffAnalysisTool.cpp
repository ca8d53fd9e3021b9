/*
 * Measures how far the main model's vertices lie from a reference mesh and shows the outcome as a
 * coloured copy in the model's place. A run drops the old result, brings both meshes into world
 * space, has the distances computed, converts them to the model's unit and then publishes numbers
 * and copy together under m_mutex. The copy and the hidden model are tracked as a pair, so that
 * dropping the result brings the model back as the show flag asks. Alignment is a separate step
 * that moves the reference onto the model and discards any result measured at the old placement.
 */
#include "tools/diff/DiffAnalysisTool.h"

#include "YgsLog.h"
#include "capture/OffscreenRenderer.h"
#include "model/ModelHolder.h"
#include "tools/diff/RigidAlignment.h"
#include "tools/diff/SignedDistance.h"
#include "view/ViewRenderSettingController.h"

#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/SurveyPoint.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <shared_mutex>

namespace Mavix::Graphics {

IDiffAnalysisTool::~IDiffAnalysisTool() = default;

namespace {

using Ostrel::Veridane::Common::UnitType;

// Scene lengths are millimetres; a model shows its lengths in its unit.
double MillimetresPerUnit(UnitType unit)
{
    // The factor divides a length in millimetres: 12.7 mm in a model measured in inches is 12.7 /
    // 25.4 = 0.5. Units not listed are taken as millimetres.
    switch (unit) {
    case Ostrel::Veridane::Common::UT_Meter: return 1000.0;
    case Ostrel::Veridane::Common::UT_Foot: return 304.8;
    case Ostrel::Veridane::Common::UT_Inch: return 25.4;
    case Ostrel::Veridane::Common::UT_Centimeter: return 10.0;
    case Ostrel::Veridane::Common::UT_Micrometer: return 0.001;
    default: return 1.0;
    }
}

// A row-vector, row-major matrix moves p as the column-major column-vector one.
void ToWorld(const float* m, const OpenMesh::Vec3f& p, float* out)
{
    // The translation sits in elements 12 to 14, and elements 0 to 2 are where the x axis goes.
    // The sum is formed in double and rounded once at the end.
    for (int r = 0; r < 3; ++r)
        out[r] = float(double(m[r]) * p[0] + double(m[4 + r]) * p[1] + double(m[8 + r]) * p[2] + double(m[12 + r]));
}

// The reference's faces in world space, as the distance search wants them.
bool WorldTriangles(const QvmModel& model, std::vector<float>& vertices, std::vector<uint32_t>& triangles)
{
    const std::shared_ptr<ModelHolder> holder = model.holder();
    const Hwx::Objects::ADevMatrix matrix = model.worldMatrix();
    // The lock is shared, so other readers of the mesh can go on; it is held until the arrays are
    // filled because the mesh is read by reference.
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    const IO::QvmTriMesh& mesh = holder->data->mesh;
    vertices.reserve(3 * mesh.n_vertices() + 1); // the search takes the array over with room for one float more
    vertices.resize(3 * mesh.n_vertices());
    // Every vertex slot is copied, used by a face or not, so that the corner indices collected
    // below need no renumbering.
    for (size_t i = 0; i < mesh.n_vertices(); ++i)
        ToWorld(matrix.data(), mesh.point(IO::QvmTriMesh::VertexHandle(int(i))), &vertices[3 * i]);
    triangles.clear();
    triangles.reserve(3 * mesh.n_faces());
    for (const auto f : mesh.faces()) {
        uint32_t corner[3];
        int n = 0;
        for (const auto v : mesh.fv_range(f)) {
            if (n < 3)
                corner[n] = uint32_t(v.idx());
            // Counting goes on past three so that a larger face is recognised and left out, not
            // cut down to its first three corners.
            ++n;
        }
        if (n == 3)
            triangles.insert(triangles.end(), corner, corner + 3);
    }
    return !triangles.empty();
}

// What the base model contributes: world points to measure, and the local
// geometry of its display copy.
struct BaseGeometry {
    // Three floats per mesh vertex, in the same index order as the display positions; deviation i
    // therefore colours display vertex i.
    std::vector<float> worldPoints;
    std::shared_ptr<Hwx::Graphics::ARenderNode::Geometry> display;
};

BaseGeometry ReadBase(const QvmModel& model)
{
    BaseGeometry base;
    base.display = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    const std::shared_ptr<ModelHolder> holder = model.holder();
    const Hwx::Objects::ADevMatrix matrix = model.worldMatrix();
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    const IO::QvmTriMesh& mesh = holder->data->mesh;
    const size_t count = mesh.n_vertices();
    // NaN marks the vertices that are not to be measured. Leaving them out would shift the indices
    // of those behind them.
    base.worldPoints.assign(3 * count, std::numeric_limits<float>::quiet_NaN());
    auto& g = *base.display;
    g.positions.resize(count);
    g.normals.assign(count, Hwx::vec3<float>(0.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < count; ++i) {
        const auto v = IO::QvmTriMesh::VertexHandle(int(i));
        const auto& p = mesh.point(v);
        // Display positions stay in local coordinates, since the coloured node is given the
        // model's world matrix. Deleted vertices keep their position to hold the slot.
        g.positions[i] = Hwx::vec3<float>(p[0], p[1], p[2]);
        if (!mesh.status(v).deleted())
            ToWorld(matrix.data(), p, &base.worldPoints[3 * i]);
    }
    g.indices.reserve(3 * mesh.n_faces());
    for (const auto f : mesh.faces()) {
        uint32_t corner[3];
        int n = 0;
        for (const auto v : mesh.fv_range(f)) {
            if (n < 3)
                corner[n] = uint32_t(v.idx());
            ++n;
        }
        if (n != 3)
            continue;
        g.indices.insert(g.indices.end(), corner, corner + 3);
        // Area-weighted: the cross product's length is twice the area.
        const auto& a = g.positions[corner[0]];
        const auto& b = g.positions[corner[1]];
        const auto& c = g.positions[corner[2]];
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const Hwx::vec3<float> n3(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
        // Each corner collects the normals of the faces around it, so large faces weigh more in
        // the direction that the loop below scales to length one.
        for (const uint32_t k : corner) {
            g.normals[k].x += n3.x;
            g.normals[k].y += n3.y;
            g.normals[k].z += n3.z;
        }
    }
    for (auto& n : g.normals) {
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A vertex without faces, or whose face normals cancel out, keeps the zero normal;
        // dividing would give NaN.
        if (length > 0.0f)
            n = Hwx::vec3<float>(n.x / length, n.y / length, n.z / length);
    }
    return base;
}

// The model's vertices in world space, NaN for deleted ones.
std::vector<float> WorldPoints(const QvmModel& model)
{
    const std::shared_ptr<ModelHolder> holder = model.holder();
    const Hwx::Objects::ADevMatrix matrix = model.worldMatrix();
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    const IO::QvmTriMesh& mesh = holder->data->mesh;
    // AlignToSurface passes over points that are not finite, so deleted vertices need no separate
    // list.
    std::vector<float> points(3 * mesh.n_vertices(), std::numeric_limits<float>::quiet_NaN());
    for (size_t i = 0; i < mesh.n_vertices(); ++i) {
        const auto v = IO::QvmTriMesh::VertexHandle(int(i));
        if (!mesh.status(v).deleted())
            ToWorld(matrix.data(), mesh.point(v), &points[3 * i]);
    }
    return points;
}

// Appends one point as three doubles. The caller adds to its two lists in step, which keeps
// partners at the same offset.
void SurveyPointToWorld(const Hwx::Objects::ADevMatrix& matrix, const Objects::SurveyPoint& point,
                        std::vector<double>& out)
{
    const Objects::Vector3<float>& p = point.getUnitlessCoordinate();
    float world[3];
    ToWorld(matrix.data(), OpenMesh::Vec3f(p.x, p.y, p.z), world);
    out.insert(out.end(), {double(world[0]), double(world[1]), double(world[2])});
}

// The world matrix after `motion`, in the row-vector form of the nodes.
Hwx::Objects::ADevMatrix MovedMatrix(const Hwx::Objects::ADevMatrix& world, const RigidMotion& motion)
{
    // RigidMotion multiplies column vectors and the nodes use row vectors, so the rotation is
    // transposed. For a quarter turn about z the first row becomes 0, 1, 0, which sends the x axis
    // to y. The last column is not written here and must come as the identity's from the
    // constructor.
    Hwx::Objects::ADevMatrix change;
    float* c = change.data();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            c[4 * row + column] = float(motion.rotation[3 * column + row]);
    for (int column = 0; column < 3; ++column)
        c[12 + column] = float(motion.translation[column]);
    // With row vectors the left factor acts first: a point goes through the present world matrix
    // and then through the motion.
    return Hwx::Objects::ADevMatrix::Multiply(world, change);
}

Hwx::vec4<float> ToColor(const DeviationRgba& c)
{
    return Hwx::vec4<float>{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

QvmScene* SceneOf(Viewport* viewport)
{
    // The result is null for a missing viewport as well as for a scene of another type; users of
    // scene() have to allow for that.
    return viewport != nullptr ? dynamic_cast<QvmScene*>(viewport->getScene()) : nullptr;
}

} // namespace

// The scene is looked up from the argument because the base class is initialised before m_viewport
// is set. The viewport is held as a plain pointer and must outlive its use in writeAnalysedView.
DiffAnalysisTool::DiffAnalysisTool(Viewport* viewport)
    : ToolBase(EQvmToolKind::DifferenceAnalysis, SceneOf(viewport)), m_viewport(viewport)
{}

DiffAnalysisTool::~DiffAnalysisTool()
{
    // The order matters: a run still going uses the members and could add its coloured copy after
    // the view was restored. It is told to stop, then waited for, and the view is put back last.
    cancelOperation();
    waitForIdle();
    restoreView();
}

void DiffAnalysisTool::restoreView()
{
    {
        // The flag is set before dropResult, which reads it to decide whether the hidden model
        // comes back. The lock ends with the block because dropResult takes the same mutex, which
        // is not recursive.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_baseShown = true;
    }
    dropResult();
    // Needed even without a result, as showBaseModel(false) may have hidden the model directly.
    if (const auto model = mainModel())
        model->setVisible(true);
}

// Gives null when there is no scene, no main model or one of another type. It takes no lock, which
// lets showNodes call it with m_mutex held.
Hwx::Objects::AutoPtr<QvmModel> DiffAnalysisTool::mainModel() const
{
    QvmScene* s = scene();
    if (s == nullptr)
        return nullptr;
    const Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node = s->getMainModelInternal();
    return Hwx::Objects::AutoPtr<QvmModel>(dynamic_cast<QvmModel*>(node.get()));
}

void DiffAnalysisTool::setReferenceModel(Hwx::Graphics::ARenderNode* node)
{
    // The old distances belong to the old reference. This call locks m_mutex itself, so it has to
    // come before the lock below.
    dropResult();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reference = node;
}

Hwx::Graphics::ARenderNode* DiffAnalysisTool::referenceModel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reference.get();
}

Objects::IQVMNode* DiffAnalysisTool::baseModel() const
{
    QvmScene* s = scene();
    return s != nullptr ? s->getMainModel() : nullptr;
}

void DiffAnalysisTool::showBaseModel(bool shown)
{
    {
        // The lock is released before showNodes, which takes it again.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_baseShown = shown;
    }
    showNodes();
}

bool DiffAnalysisTool::isBaseModelShown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_baseShown;
}

// Values above zero become zero and still count as accepted, so 0.1 is stored as 0 and -0.1 as it
// is. Together with the opposite clamp in setPositiveTolerance this keeps zero deviation inside
// the tolerance. A result already shown is not recomputed; the new value takes effect in the next
// doWork.
bool DiffAnalysisTool::setNegativeTolerance(double value)
{
    if (!std::isfinite(value))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scale.negativeTolerance = std::min(0.0, value);
    return true;
}

double DiffAnalysisTool::negativeTolerance() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scale.negativeTolerance;
}

// Clamped at zero from below, so -0.1 is stored as 0. A value that is not finite is refused and
// the old one stays.
bool DiffAnalysisTool::setPositiveTolerance(double value)
{
    if (!std::isfinite(value))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scale.positiveTolerance = std::max(0.0, value);
    return true;
}

double DiffAnalysisTool::positiveTolerance() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scale.positiveTolerance;
}

bool DiffAnalysisTool::setComparisonRange(double value)
{
    // The section width is derived from the range, so zero, negative values and NaN are refused;
    // with them the scale would have no sections.
    if (!std::isfinite(value) || !(value > 0.0))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scale.range = value;
    return true;
}

double DiffAnalysisTool::comparisonRange() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scale.range;
}

// Colours are written into the copy's vertices during doWork, so a copy already on view keeps its
// old ones.
void DiffAnalysisTool::setOutOfRangeColors(const DeviationRgba& negative, const DeviationRgba& positive)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scale.negativeOutOfRange = negative;
    m_scale.positiveOutOfRange = positive;
}

DeviationColorScale DiffAnalysisTool::colorScale() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scale;
}

bool DiffAnalysisTool::hasResult() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasResult;
}

double DiffAnalysisTool::minimumDeviation() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A result can exist with nothing compared, when no deviation was finite. The minimum would
    // then be meaningless, so the same placeholder is returned as without a result.
    return m_hasResult && m_statistics.compared > 0 ? m_statistics.minimum : kNoMinimumDeviation;
}

double DiffAnalysisTool::maximumDeviation() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasResult && m_statistics.compared > 0 ? m_statistics.maximum : kNoMaximumDeviation;
}

DeviationStatistics DiffAnalysisTool::statistics() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasResult ? m_statistics : DeviationStatistics();
}

// The values are in the base model's unit, not in millimetres. A copy is returned, so a later
// dropResult does not touch what the caller holds.
std::vector<double> DiffAnalysisTool::deviations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasResult ? m_deviations : std::vector<double>();
}

std::string DiffAnalysisTool::lastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

// Raises a flag that running work polls, and does not wait for it to stop. doWork and
// alignReferenceModel clear the flag as they begin, so a request concerns work already under way.
void DiffAnalysisTool::cancelOperation()
{
    m_cancel = true;
}

// The distances were measured at the former placement, so they no longer hold.
void DiffAnalysisTool::referenceModelMoved()
{
    dropResult();
}

Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> DiffAnalysisTool::coloredNode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_colored;
}

// Keeps the reason for lastError and hands the status back, so that callers can return it in one
// statement. A cancellation is recorded too but is not logged as an error. The caller must not
// hold m_mutex.
int32_t DiffAnalysisTool::fail(int32_t status, const std::string& why)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_error = why;
    }
    if (status != eOpCancelled)
        YgsLog(Core::eLogError, L"difference analysis: " + QString::fromStdString(why).toStdWString());
    return status;
}

void DiffAnalysisTool::dropResult()
{
    // The nodes are swapped into locals under the lock, which leaves the members null; the scene
    // is then called without the mutex held. A second call finds nothing to remove and does no
    // harm.
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> colored, hidden;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hasResult = false;
        m_deviations.clear();
        m_statistics = DeviationStatistics();
        std::swap(colored, m_colored);
        std::swap(hidden, m_hiddenBase);
    }
    if (QvmScene* s = scene(); s != nullptr && colored)
        s->removeSceneItem(colored.get(), eSceneItemDisplayAid);
    if (hidden) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The model returns only if it is meant to be shown; a caller who had hidden it does not
        // see it reappear.
        hidden->setVisible(m_baseShown);
    }
}

// Applies m_baseShown to whichever node stands for the model at the moment. Takes m_mutex, so it
// must be called without it.
void DiffAnalysisTool::showNodes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_colored) {
        m_colored->setVisible(m_baseShown);
        // Copy and model have the same shape in the same place, so the model stays hidden while
        // the copy exists, even when the copy is hidden too.
        if (m_hiddenBase)
            m_hiddenBase->setVisible(false);
        return;
    }
    if (const auto model = mainModel())
        model->setVisible(m_baseShown);
}

int32_t DiffAnalysisTool::doWork()
{
    m_cancel = false;
    // Dropped before the inputs are checked, so a run that fails or is cancelled leaves no result
    // instead of an outdated one.
    dropResult();
    const Hwx::Objects::AutoPtr<QvmModel> base = mainModel();
    if (!base)
        return fail(eOpInvalidInput, "the view has no model to compare");
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> referenceNode;
    DeviationColorScale scale;
    {
        // The run works on its own copy of the scale and its own hold on the reference, so setters
        // called meanwhile affect the next run and cannot mix two scales in one result.
        std::lock_guard<std::mutex> lock(m_mutex);
        referenceNode = m_reference;
        scale = m_scale;
    }
    if (!referenceNode)
        return fail(eOpInvalidInput, "no reference model is set");
    const auto* reference = dynamic_cast<const QvmModel*>(referenceNode.get());
    if (reference == nullptr)
        return fail(eOpInvalidInput, "the reference is not a mesh model");
    if (reference == base.get())
        return fail(eOpInvalidInput, "a model cannot be its own reference");

    std::vector<float> vertices;
    std::vector<uint32_t> triangles;
    if (!WorldTriangles(*reference, vertices, triangles))
        return fail(eOpInvalidInput, "the reference mesh has no faces");
    std::string why;
    // Both arrays are moved into the surface and must not be used after this.
    const std::unique_ptr<ReferenceSurface> surface =
        ReferenceSurface::Build(std::move(vertices), std::move(triangles), &why);
    if (!surface)
        return fail(eOpInvalidInput, why);
    BaseGeometry geometry = ReadBase(*base);
    if (geometry.display->indices.empty() && geometry.display->positions.empty())
        return fail(eOpInvalidInput, "the model has no vertices");

    DistanceRun run;
    run.cancelled = [this] { return m_cancel.load(); };
    // Progress stops at 99 because the statistics, colours and scene changes still follow the
    // distances.
    run.progress = [this](int percent) { reportProgress(std::min(99, percent)); };
    std::vector<double> deviations;
    if (!SignedDistances(*surface, geometry.worldPoints, deviations, run))
        return fail(eOpCancelled, "the comparison was cancelled");

    // Distances come out in millimetres, whereas the tolerances and range are compared in the
    // model's unit. The conversion must therefore come before both the summary and the colouring.
    const double perUnit = MillimetresPerUnit(base->getUnit());
    for (double& d : deviations)
        d /= perUnit;
    DeviationStatistics statistics = SummariseDeviations(deviations, scale);

    auto& display = *geometry.display;
    display.colors.resize(display.positions.size());
    for (size_t i = 0; i < deviations.size(); ++i)
        display.colors[i] = ToColor(scale.colorOf(deviations[i]));
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> colored(new Hwx::Graphics::ARenderNode());
    colored->setGeometry(geometry.display);
    // The copy's positions are local, so it needs the model's world matrix to coincide with it.
    colored->setWorldMatrix(base->sharedWorldMatrix());
    colored->setLit(true);
    colored->setPickable(false);
    colored->setPriority(Hwx::Graphics::ARenderNode::PriorityModel);

    // The last point at which a cancel counts; after this the result is published.
    if (m_cancel)
        return fail(eOpCancelled, "the comparison was cancelled");
    bool shown = true;
    {
        // Everything is set under one lock, so the getters cannot see new statistics beside old
        // deviations or a result without its node.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deviations = std::move(deviations);
        m_statistics = std::move(statistics);
        m_hasResult = true;
        m_colored = colored;
        m_hiddenBase = Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode>(base.get());
        m_error.clear();
        shown = m_baseShown;
    }
    // Visibility is set before the node enters the scene, so a copy meant to be hidden does not
    // appear for a moment.
    colored->setVisible(shown);
    // The scene is not null here, since mainModel found the base in it. showNodes then hides the
    // model and reads the show flag afresh, which picks up a change made since the block above.
    scene()->addSceneItem(colored.get(), eSceneItemDisplayAid);
    showNodes();
    return eOpSuccess;
}

int32_t DiffAnalysisTool::onEnd()
{
    // Leaving the tool discards the result along with the coloured copy and shows the model again.
    restoreView();
    return eOpSuccess;
}

bool DiffAnalysisTool::setAlignmentMode(int32_t mode)
{
    // An unknown mode is refused and the present one kept. The field is atomic, so no lock is
    // taken here or in the getter.
    if (mode != eAlignBySurveyPoints && mode != eAlignAutomatically)
        return false;
    m_alignmentMode = mode;
    return true;
}

int32_t DiffAnalysisTool::alignmentMode() const
{
    return m_alignmentMode;
}

// Moves the reference and leaves the base model where it is. Each failure returns before the
// placement is touched, so an earlier result and the old position survive it.
int32_t DiffAnalysisTool::alignReferenceModel()
{
    m_cancel = false;
    const Hwx::Objects::AutoPtr<QvmModel> base = mainModel();
    if (!base)
        return fail(eOpInvalidInput, "the view has no model to align to");
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> referenceNode;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        referenceNode = m_reference;
    }
    auto* reference = dynamic_cast<QvmModel*>(referenceNode.get());
    if (reference == nullptr)
        return fail(eOpInvalidInput, "no reference mesh is set");
    if (reference == base.get())
        return fail(eOpInvalidInput, "a model cannot be aligned to itself");
    RigidMotion motion;
    std::string why;
    if (m_alignmentMode == eAlignBySurveyPoints) {
        // The lists run parallel: from holds the reference's points and to the base's, because the
        // fitted motion carries from onto to.
        std::vector<double> from, to;
        for (const Objects::SurveyPoint& point : base->getSurveyPoints()) {
            // The lookup goes by label; points that the reference lacks are skipped and do not
            // take part in the fit.
            Objects::SurveyPoint partner(point.getLabel(), Objects::Vector3<float>());
            if (!reference->getSurveyPoint(partner))
                continue;
            SurveyPointToWorld(reference->worldMatrix(), partner, from);
            SurveyPointToWorld(base->worldMatrix(), point, to);
        }
        // Nine numbers are three points of three coordinates, the fewest that can fix a rotation.
        if (from.size() < 9)
            return fail(eOpInvalidInput, "the two models share fewer than three survey points");
        if (!FitRigidMotion(from, to, motion, &why))
            return fail(eOpInvalidInput, "the shared survey points do not fix a placement: " + why);
    } else {
        std::vector<float> vertices;
        std::vector<uint32_t> triangles;
        // The roles are the reverse of doWork: here the base supplies the surface and the
        // reference the points, since the reference is what moves.
        if (!WorldTriangles(*base, vertices, triangles))
            return fail(eOpInvalidInput, "the model has no faces");
        const std::unique_ptr<ReferenceSurface> surface =
            ReferenceSurface::Build(std::move(vertices), std::move(triangles), &why);
        if (!surface)
            return fail(eOpInvalidInput, why);
        AlignmentRun run;
        run.cancelled = [this] { return m_cancel.load(); };
        SurfaceAlignment alignment;
        // A failed alignment and a cancelled one both return false; the flag tells them apart.
        if (!AlignToSurface(*surface, WorldPoints(*reference), alignment, run, &why))
            return fail(m_cancel ? eOpCancelled : eOpFailed, why);
        motion = alignment.motion;
        YgsLog(Core::eLogInfo, L"difference analysis: reference aligned in " + std::to_wstring(alignment.iterations)
                                   + L" steps, rms distance " + std::to_wstring(alignment.rmsBefore) + L" -> "
                                   + std::to_wstring(alignment.rmsAfter) + L" mm over "
                                   + std::to_wstring(alignment.pairs) + L" points");
    }
    // Done once the motion is known and before the reference moves, so no result stays on show for
    // a placement that has gone.
    dropResult();
    // A new matrix object is set instead of changing the old one in place, so other holders of the
    // old one are not moved along.
    reference->setWorldMatrix(new Hwx::Objects::SharedMatrix(MovedMatrix(reference->worldMatrix(), motion)));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_error.clear();
    }
    return eOpSuccess;
}

bool DiffAnalysisTool::writeAnalysedView(const std::string& path, std::string* error)
{
    // Failures go to the caller's string, which may be null, and not to lastError.
    const auto refuse = [error](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    if (path.empty())
        return refuse("no file name was given");
    if (m_viewport == nullptr || scene() == nullptr)
        return refuse("the tool has no view to draw");
    if (!OffscreenRenderer::OnMainThread())
        return refuse("the view can be drawn on the main thread only");
    FrameSettings frame = ViewportFrameSettings(*m_viewport);
    // Twice the view's pixels, at most 4096 across: the report's picture is large.
    const int width = std::max(1, m_viewport->width()), height = std::max(1, m_viewport->height());
    // A 1600 x 900 view is drawn at 3200 x 1800; for 2560 x 1440 the factor is 4096 / 2560 = 1.6,
    // giving 4096 x 2304. A view wider or higher than 4096 is reduced. The sizes are at least 1,
    // so the division is sound.
    const double grow = std::min(2.0, 4096.0 / std::max(width, height));
    // Truncation could bring the short side of a very narrow view to zero when it is reduced,
    // hence the lower bound.
    frame.width = std::max(1, int(width * grow));
    frame.height = std::max(1, int(height * grow));
    OffscreenRenderer renderer;
    QString why;
    if (!renderer.initialize(&why))
        return refuse("the view cannot be drawn: " + why.toStdString());
    QImage image;
    if (!renderer.render(scene(), frame, image, &why))
        return refuse("the view cannot be drawn: " + why.toStdString());
    // No format is passed, so Qt chooses it from the file name's suffix; a name without a known
    // one fails here.
    if (!image.save(QString::fromStdString(path)))
        return refuse("the picture cannot be written to " + path);
    return true;
}

} // namespace Mavix::Graphics
