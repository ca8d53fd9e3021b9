/*
 * Implements a model as a scene node whose geometry sits in a ModelHolder shared with its shallow
 * copies, while placement, unit, survey points and path belong to each model. The holder's lock
 * guards the mesh and d->mutex guards the model's own fields; the two are taken one after the
 * other, not nested. Changes to placement or geometry first tell the scenes, then write under a
 * lock, and announce the result once the lock is released. World bounds are computed on demand and
 * cached by the geometry and node versions.
 */
#include "YgsLog.h"
#include "model/ModelHolder.h"

#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/Matrix4.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace Mavix::Graphics {

using Hwx::Objects::ADevMatrix;
using Hwx::Objects::AutoPtr;
using Hwx::Objects::SBox3;
using Hwx::Objects::SharedMatrix;
using Ostrel::Veridane::Common::QVUnitService;
using Ostrel::Veridane::Common::UnitType;

namespace {

// Shallow copies draw from this counter too, so they differ in id from the model whose geometry
// they share.
std::atomic<int32_t> g_nextModelId{1};

ADevMatrix ToDevMatrix(const Objects::Matrix4<double>& m)
{
    // Same 16 numbers in the same order: column-major column vectors equal row-major row vectors.
    ADevMatrix result;
    for (int i = 0; i < 16; ++i)
        result.data()[i] = float(m.data()[i]);
    return result;
}

// Widening restores no digits: a loaded 0.1 that went through ToDevMatrix comes back as about
// 0.1000000015.
Objects::Matrix4<double> ToMatrix4d(const ADevMatrix& m)
{
    Objects::Matrix4<double> result;
    for (int i = 0; i < 16; ++i)
        result.data()[i] = double(m.data()[i]);
    return result;
}

void SortByLabel(std::vector<Objects::SurveyPoint>& points)
{
    // Stable, so points that were loaded with equal labels keep their order among themselves.
    std::stable_sort(points.begin(), points.end(), [](const Objects::SurveyPoint& a, const Objects::SurveyPoint& b) {
        return a.getLabel() < b.getLabel();
    });
}

// Tells the model's scenes that their content is about to change.
void AnnounceToBeModified(const Hwx::Graphics::ARenderNode& node)
{
    for (Hwx::Graphics::ASceneContainer* container : node.scenes())
        if (auto* owner = dynamic_cast<QvmScene*>(container))
            owner->announceToBeModified();
}

// What reset() goes back to. Geometry is not part of it, so changes to the vertices survive a
// reset.
struct Placement {
    ADevMatrix matrix;
    UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    std::vector<Objects::SurveyPoint> surveyPoints;
};

} // namespace

class QvmModelPrivate {
public:
    int32_t id = 0;
    std::shared_ptr<ModelHolder> holder;

    mutable std::mutex mutex; // guards everything below
    UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    std::vector<Objects::SurveyPoint> surveyPoints;
    std::wstring filePath;
    Placement saved;
    bool busy = false;

    // World bounds cache, keyed by the geometry and matrix versions.
    mutable uint64_t boundsGeometryVersion = 0;
    // The holder counts geometry versions from 1, so the initial geometry key of 0 cannot match
    // and the first query computes the box.
    mutable uint64_t boundsNodeVersion = 0;
    mutable SBox3 bounds;

    // The bounds of the mesh placed by `world`, cached; false, with the last
    // bounds computed, when `wait` is off and a writer holds the mesh.
    bool worldBounds(const ADevMatrix& world, uint64_t nodeVersion, bool wait, SBox3& out) const;
};

bool QvmModelPrivate::worldBounds(const ADevMatrix& world, uint64_t nodeVersion, bool wait, SBox3& out) const
{
    // Read before the mesh is locked. If a writer gets in between, the new box is stored under the
    // old version and the next call computes again; read afterwards, an old box could pass as
    // current.
    const uint64_t geometryVersion = holder->version.load();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Filled even on a miss, so that a caller who does not wait still gets the previous box
        // along with false.
        out = bounds;
        if (boundsGeometryVersion == geometryVersion && boundsNodeVersion == nodeVersion)
            return true;
    }
    SBox3 box;
    {
        std::shared_lock<std::shared_mutex> lock(holder->mutex, std::defer_lock);
        if (wait)
            lock.lock();
        else if (!lock.try_lock())
            return false;
        const IO::QvmTriMesh& mesh = holder->data->mesh;
        // The first vertex seeds the box: a mesh spanning x from 5 to 8 gives 5 to 8, whatever a
        // default box holds. A mesh without vertices leaves the default box.
        bool first = true;
        for (const auto v : mesh.vertices()) {
            const auto& p = mesh.point(v);
            const Hwx::vec3<float> q = world.TransformPoint(Hwx::vec3<float>(p[0], p[1], p[2]));
            const Hwx::vec3<double> w(q.x, q.y, q.z);
            if (first) {
                box.Min = w;
                box.Max = w;
                first = false;
                continue;
            }
            box.Min = Hwx::vec3<double>(std::min(box.Min.x, w.x), std::min(box.Min.y, w.y), std::min(box.Min.z, w.z));
            box.Max = Hwx::vec3<double>(std::max(box.Max.x, w.x), std::max(box.Max.y, w.y), std::max(box.Max.z, w.z));
        }
    }
    // Box and keys change under one lock, so they stay a matching set. If two threads compute at
    // once the later store stands, and should it be the older result, its keys miss and the box is
    // computed again.
    std::lock_guard<std::mutex> lock(mutex);
    bounds = box;
    boundsGeometryVersion = geometryVersion;
    boundsNodeVersion = nodeVersion;
    out = box;
    return true;
}

AutoPtr<QvmModel> QvmModel::create(std::shared_ptr<IO::ModelData> data)
{
    auto holder = std::make_shared<ModelHolder>(std::move(data));
    AutoPtr<QvmModel> model(new QvmModel(g_nextModelId.fetch_add(1), holder));
    const IO::ModelData& loaded = *holder->data;
    // The qualified call goes past QvmModel's override and its announcements; the new model is in
    // no scene yet.
    model->Hwx::Graphics::ARenderNode::setWorldMatrix(new SharedMatrix(ToDevMatrix(loaded.transform)));
    {
        std::lock_guard<std::mutex> lock(model->d->mutex);
        model->d->unit = loaded.unit;
        model->d->surveyPoints = loaded.surveyPoints;
        SortByLabel(model->d->surveyPoints);
        model->d->filePath = loaded.sourcePath;
    }
    // Makes the loaded state the target of reset(). It locks d->mutex itself, so it has to stay
    // outside the block above.
    model->markSaved(loaded.sourcePath);
    return model;
}

QvmModel::QvmModel(int32_t id, std::shared_ptr<ModelHolder> holder) : d(std::make_unique<QvmModelPrivate>())
{
    d->id = id;
    d->holder = std::move(holder);
    setPriority(PriorityModel);
}

QvmModel::~QvmModel() = default;

int32_t QvmModel::getModelId() const
{
    return d->id;
}

Objects::QvmBasicString<wchar_t> QvmModel::getFilePath() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return Objects::QvmBasicString<wchar_t>(d->filePath);
}

Objects::Box<double> QvmModel::getBoundingBox() const
{
    return Objects::Box<double>(modelBounds());
}

ADevMatrix QvmModel::worldMatrix() const
{
    return Hwx::Graphics::ARenderNode::worldMatrix();
}

void QvmModel::setWorldMatrix(SharedMatrix* m)
{
    AnnounceToBeModified(*this);
    Hwx::Graphics::ARenderNode::setWorldMatrix(m);
    announceModified();
}

ADevMatrix QvmModel::getTransformMatrix() const
{
    return worldMatrix();
}

Objects::Vector3<float> QvmModel::getPosition() const
{
    const ADevMatrix m = worldMatrix();
    // With row vectors the translation is in the fourth row.
    return Objects::Vector3<float>(m.M41, m.M42, m.M43);
}

bool QvmModel::hasTexture() const
{
    std::shared_lock<std::shared_mutex> lock(d->holder->mutex);
    return d->holder->data->hasUVs && !d->holder->data->textures.empty();
}

bool QvmModel::hasVertexColors() const
{
    std::shared_lock<std::shared_mutex> lock(d->holder->mutex);
    return d->holder->data->hasColors;
}

uint64_t QvmModel::getFaceCount() const
{
    std::shared_lock<std::shared_mutex> lock(d->holder->mutex);
    return d->holder->data->mesh.n_faces();
}

uint64_t QvmModel::getVertexCount() const
{
    std::shared_lock<std::shared_mutex> lock(d->holder->mutex);
    return d->holder->data->mesh.n_vertices();
}

UnitType QvmModel::getUnit() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->unit;
}

void QvmModel::setUnit(UnitType unit)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->unit = unit;
    }
    announceModified();
}

void QvmModel::setUnit(double fromScale, double toScale, UnitType unit)
{
    // A fromScale of 0 gives infinity, or NaN when both are 0, and the check below rejects either.
    // From 1 to 25.4, a vertex at x = 2 in the mesh's own coordinates moves to 50.8.
    const double factor = toScale / fromScale;
    if (!std::isfinite(factor) || factor <= 0.0) {
        YgsLog(Core::eLogError, L"setUnit: scale factors must be positive and finite; nothing changed");
        return;
    }
    if (factor != 1.0) {
        AnnounceToBeModified(*this);
        // The write lock ends with this block, before setUnit(unit) calls out to the scenes, whose
        // listeners may want to read the mesh.
        std::unique_lock<std::shared_mutex> lock(d->holder->mutex);
        IO::QvmTriMesh& mesh = d->holder->data->mesh;
        for (const auto v : mesh.vertices())
            mesh.set_point(v, mesh.point(v) * float(factor));
        // Raised while the write lock is still held, so that a reader who gets the lock next finds
        // the new points and the new version together.
        d->holder->version.fetch_add(1);
    }
    // Runs for a factor of 1 as well, so a pure change of unit is stored and announced without
    // touching the vertices.
    setUnit(unit);
}

namespace {

std::mutex& CameraReaderMutex()
{
    // Built on first use, so a reader can be registered even during static initialization in
    // another source file.
    static std::mutex mutex;
    return mutex;
}

// Hands out a bare reference; callers hold CameraReaderMutex() while they use it.
QvmModel::CameraDocumentReader& CameraReader()
{
    static QvmModel::CameraDocumentReader reader;
    return reader;
}

} // namespace

void QvmModel::setCameraDocumentReader(CameraDocumentReader reader)
{
    std::lock_guard<std::mutex> lock(CameraReaderMutex());
    CameraReader() = std::move(reader);
}

bool QvmModel::hasCameraDocumentReader()
{
    std::lock_guard<std::mutex> lock(CameraReaderMutex());
    return bool(CameraReader());
}

// Null when the model carries no camera text or no reader is registered. Text and reader are each
// copied under their own lock and the reader runs with neither held, so a slow parse blocks no
// editor and the reader may call back into the model.
std::shared_ptr<CpelxDocument> QvmModel::getCameraDocument() const
{
    QByteArray text;
    {
        std::shared_lock<std::shared_mutex> lock(d->holder->mutex);
        text = d->holder->data->camerasPxi;
    }
    if (text.isEmpty())
        return {};
    CameraDocumentReader reader;
    {
        std::lock_guard<std::mutex> lock(CameraReaderMutex());
        reader = CameraReader();
    }
    return reader ? reader(text) : nullptr;
}

namespace {

// Applies `change` after the current matrix (row vectors: current, then change).
void ApplyAfter(Hwx::Graphics::ARenderNode& node, const ADevMatrix& change)
{
    // The change acts in world space: a model already scaled by 2 and then translated by 10 moves
    // by 10, not 20.
    const ADevMatrix next = ADevMatrix::Multiply(node.worldMatrix(), change);
    if (SharedMatrix* shared = node.sharedWorldMatrix())
        shared->setMatrix(next); // nodes sharing the matrix move along
    else
        node.setWorldMatrix(new SharedMatrix(next));
}

} // namespace

void QvmModel::translate(const Hwx::float3& offset)
{
    AnnounceToBeModified(*this);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        ApplyAfter(*this, ADevMatrix::Translation(offset));
    }
    // The matrix may have been changed inside the shared object, without the node being given a
    // new one, so the node version is raised here; the cached world bounds depend on it.
    bumpVersion();
    announceModified();
}

void QvmModel::rotate(float angleRadians, const Hwx::Objects::XLine<float>& axis)
{
    AnnounceToBeModified(*this);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // The axis is in world coordinates, since the rotation is applied after the current
        // placement.
        const Objects::Matrix4<float> rotation = Objects::Matrix4<float>::Rotation(axis, angleRadians);
        ApplyAfter(*this, ADevMatrix(rotation));
    }
    bumpVersion();
    announceModified();
}

void QvmModel::scale(float factor)
{
    if (!std::isfinite(factor) || factor <= 0.0f) {
        YgsLog(Core::eLogError, L"scale: the factor must be positive and finite; nothing changed");
        return;
    }
    // Taken before d->mutex is locked: pivot() goes through worldBounds(), which locks the same
    // non-recursive mutex. Scaling about this centre keeps it in place: with the centre at x = 10
    // and a factor of 2, a point at 12 goes to 14.
    const Hwx::vec3<float> centre = pivot();
    AnnounceToBeModified(*this);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        const Objects::Matrix4<float> scaling = Objects::Matrix4<float>::Scale(
            Objects::Vector3<float>(factor, factor, factor), Objects::Vector3<float>(centre));
        ApplyAfter(*this, ADevMatrix(scaling));
    }
    bumpVersion();
    announceModified();
}

void QvmModel::reset()
{
    AnnounceToBeModified(*this);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Writing into the shared matrix takes the other nodes that use it back as well; replacing
        // it would detach this model from them.
        if (SharedMatrix* shared = sharedWorldMatrix())
            shared->setMatrix(d->saved.matrix);
        else
            Hwx::Graphics::ARenderNode::setWorldMatrix(new SharedMatrix(d->saved.matrix));
        d->unit = d->saved.unit;
        d->surveyPoints = d->saved.surveyPoints;
    }
    bumpVersion();
    announceModified();
}

bool QvmModel::isReady() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return !d->busy;
}

std::vector<Objects::SurveyPoint> QvmModel::getSurveyPoints() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->surveyPoints;
}

void QvmModel::addSurveyPoint(const Objects::SurveyPoint& p)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        auto& points = d->surveyPoints;
        // Adding replaces: points with the same label go first, so one point per label remains for
        // p. Sorting again keeps the label order that readers of the list get.
        points.erase(std::remove_if(points.begin(), points.end(),
                                    [&](const Objects::SurveyPoint& q) { return q.getLabel() == p.getLabel(); }),
                     points.end());
        points.push_back(p);
        SortByLabel(points);
    }
    announceModified();
}

bool QvmModel::removeSurveyPoint(const std::wstring& label)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        auto& points = d->surveyPoints;
        auto it = std::find_if(points.begin(), points.end(),
                               [&](const Objects::SurveyPoint& q) { return q.getLabel() == label; });
        // An unknown label changes nothing, so the scenes are not told and do not become dirty.
        if (it == points.end())
            return false;
        points.erase(it);
    }
    announceModified();
    return true;
}

// The label in `placeholder` is the key. On a match the whole point is overwritten; otherwise it
// is left as it was.
bool QvmModel::getSurveyPoint(Objects::SurveyPoint& placeholder) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    for (const Objects::SurveyPoint& p : d->surveyPoints) {
        if (p.getLabel() == placeholder.getLabel()) {
            placeholder = p;
            return true;
        }
    }
    return false;
}

void QvmModel::requestSurfaceArea(std::function<void(double area, const std::wstring& unitText)> callback,
                                  UnitType unit)
{
    if (!callback)
        return;
    AutoPtr<QvmModel> self(this); // the model lives until the answer is given
    auto job = [self, callback, unit] {
        // Read when the job runs, not when it was asked for, so a move made in between counts in
        // the area.
        const ADevMatrix m = self->worldMatrix();
        double areaMm2 = 0.0;
        {
            std::shared_lock<std::shared_mutex> lock(self->d->holder->mutex);
            const IO::QvmTriMesh& mesh = self->d->holder->data->mesh;
            for (const auto f : mesh.faces()) {
                Hwx::vec3<float> corners[3];
                int i = 0;
                for (const auto v : mesh.fv_range(f)) {
                    if (i == 3)
                        break;
                    const auto& p = mesh.point(v);
                    corners[i++] = m.TransformPoint(Hwx::vec3<float>(p[0], p[1], p[2]));
                }
                if (i < 3)
                    continue;
                // Widened to double before subtracting, so that rounding does not build up over
                // many small faces. Corners (0,0,0), (3,0,0) and (0,4,0) give a cross product of
                // length 12 and an area of 6.
                const Hwx::vec3<double> a(corners[0].x, corners[0].y, corners[0].z);
                const Hwx::vec3<double> b(corners[1].x, corners[1].y, corners[1].z);
                const Hwx::vec3<double> c(corners[2].x, corners[2].y, corners[2].z);
                areaMm2 += 0.5 * (b - a).cross(c - a).length();
            }
        }
        // The 2 makes it a conversion of areas, where convertLength() passes 1: 100 square
        // millimetres are 1 square centimetre, not 10.
        const double area = QVUnitService::convertUnits(areaMm2, Ostrel::Veridane::Common::UT_Millimeter, unit, 2);
        const std::wstring text = QVUnitService::getUnitDescription(unit, 2);
        // Called from the job, not from within requestSurfaceArea(), and after the read lock is
        // released, so the callback may use the model but must allow for running on a worker.
        callback(area, text);
    };
    if (!Core::dispatchAsync(std::move(job), Core::eQoSUserInitiated))
        YgsLog(Core::eLogError, L"requestSurfaceArea: the worker pool refused the job; no answer will come");
}

double QvmModel::convertLength(double lengthMm, std::wstring& unitTextOut, UnitType targetUnit) const
{
    unitTextOut = QVUnitService::getUnitDescription(targetUnit, 1);
    return QVUnitService::convertUnits(lengthMm, Ostrel::Veridane::Common::UT_Millimeter, targetUnit, 1);
}

ADevMatrix QvmModel::modelMatrix() const
{
    return worldMatrix();
}

Hwx::vec3<float> QvmModel::pivot() const
{
    // The middle of the world box, not the centre of mass, so one far vertex shifts it. Waits
    // while a writer holds the mesh.
    const Hwx::vec3<double> c = modelBounds().Center();
    return Hwx::vec3<float>(float(c.x), float(c.y), float(c.z));
}

SBox3 QvmModel::modelBounds() const
{
    SBox3 box;
    d->worldBounds(worldMatrix(), version(), true, box);
    return box;
}

bool QvmModel::tryModelBounds(SBox3& bounds) const
{
    // Does not wait for a writer of the mesh: on false, `bounds` holds the last box computed,
    // which may be out of date.
    return d->worldBounds(worldMatrix(), version(), false, bounds);
}

AutoPtr<Hwx::Graphics::QVMRenderNode> QvmModel::shallowCopy() const
{
    AutoPtr<QvmModel> copy(new QvmModel(g_nextModelId.fetch_add(1), d->holder));
    // A matrix of its own lets the copy move apart from this model, while edits to the vertices
    // show in both.
    copy->Hwx::Graphics::ARenderNode::setWorldMatrix(new SharedMatrix(worldMatrix()));
    copy->setColor(color());
    copy->setVisible(isVisible());
    copy->setPickable(isPickable());
    {
        // Only this model's mutex is needed, as no other thread knows the copy yet.
        std::lock_guard<std::mutex> lock(d->mutex);
        copy->d->unit = d->unit;
        copy->d->surveyPoints = d->surveyPoints;
        copy->d->filePath = d->filePath;
        copy->d->saved = d->saved;
    }
    // The count lives in the object, so the new pointer adds its reference before `copy` drops its
    // own.
    return AutoPtr<Hwx::Graphics::QVMRenderNode>(copy.get());
}

Objects::QvmBorderInfo* QvmModel::borderInfo()
{
    return &d->holder->borderInfo;
}

const Objects::QvmBorderInfo* QvmModel::borderInfo() const
{
    return &d->holder->borderInfo;
}

std::shared_ptr<ModelHolder> QvmModel::holder() const
{
    return d->holder;
}

std::shared_ptr<IO::ModelData> QvmModel::snapshot() const
{
    std::shared_ptr<IO::ModelData> copy;
    {
        std::shared_lock<std::shared_mutex> lock(d->holder->mutex);
        // A copy of the data, so later edits to the model do not reach it. The fields set below
        // replace the values from loading, which the holder's data still carries.
        copy = std::make_shared<IO::ModelData>(*d->holder->data);
    }
    copy->transform = ToMatrix4d(worldMatrix());
    std::lock_guard<std::mutex> lock(d->mutex);
    copy->unit = d->unit;
    copy->surveyPoints = d->surveyPoints;
    copy->sourcePath = d->filePath;
    return copy;
}

void QvmModel::readInPlace(const InPlaceReader& read) const
{
    // Placement and unit are fetched first, so d->mutex is not taken under the mesh lock. `read`
    // runs with the read lock held: it must not edit this model's geometry or call members that
    // lock the mesh again, such as getFaceCount(), and must not keep the reference.
    const Objects::Matrix4<double> transform = ToMatrix4d(worldMatrix());
    const UnitType unit = getUnit();
    std::shared_lock<std::shared_mutex> lock(d->holder->mutex);
    read(*d->holder->data, transform, unit);
}

void QvmModel::replaceData(std::shared_ptr<IO::ModelData> data)
{
    if (!data)
        return;
    AnnounceToBeModified(*this);
    {
        std::unique_lock<std::shared_mutex> lock(d->holder->mutex);
        d->holder->data = std::move(data);
        // Data, version and border info change under one write lock, so no reader holding the lock
        // sees new data with the old version.
        d->holder->version.fetch_add(1);
        d->holder->borderInfo.reset();
    }
    bumpVersion();
    announceModified();
}

void QvmModel::markSaved(const std::wstring& path)
{
    // Fetched before locking to keep the matrix access outside d->mutex. From here on reset()
    // returns to this state.
    const ADevMatrix matrix = worldMatrix();
    std::lock_guard<std::mutex> lock(d->mutex);
    d->filePath = path;
    d->saved.matrix = matrix;
    d->saved.unit = d->unit;
    d->saved.surveyPoints = d->surveyPoints;
}

void QvmModel::setBusy(bool busy)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->busy = busy;
}

void QvmModel::announceModified()
{
    // Call with no lock held: listeners may query the model, and its getters take the same locks.
    // Containers that are not a QvmScene are skipped.
    for (Hwx::Graphics::ASceneContainer* container : scenes()) {
        if (auto* owner = dynamic_cast<QvmScene*>(container)) {
            owner->setDirty(true);
            owner->announceModelModified(this);
        }
    }
}

} // namespace Mavix::Graphics
