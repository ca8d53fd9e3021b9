// Z10A8: decimation within a Hausdorff tolerance of the input, never flipping a
// face and never raising a vertex above the valence limit.

#include "EngineSteps.h"
#include "MeshFiles.h"

#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModBaseT.hh>
#include <OpenMesh/Tools/Decimater/ModHausdorffT.hh>
#include <OpenMesh/Tools/Decimater/ModNormalFlippingT.hh>
#include <OpenMesh/Tools/Decimater/ModQuadricT.hh>

namespace Kvl::Engine {
namespace {

using Mesh = Mavix::IO::QvmTriMesh;

// Refuses collapses after which the kept vertex would have more neighbours than allowed.
template<class MeshT>
class ModValenceLimitT : public OpenMesh::Decimater::ModBaseT<MeshT> {
public:
    DECIMATING_MODULE(ModValenceLimitT, MeshT, ValenceLimit);

    explicit ModValenceLimitT(MeshT& mesh) : Base(mesh, true) {}

    void set_max_valence(unsigned valence) { m_maxValence = valence; }

    float collapse_priority(const CollapseInfo& collapse) override
    {
        const MeshT& mesh = Base::mesh();
        // The neighbours of both ends, less the two ends and the shared corners.
        const unsigned shared = (collapse.fl.is_valid() ? 1u : 0u) + (collapse.fr.is_valid() ? 1u : 0u);
        const unsigned valence = mesh.valence(collapse.v0) + mesh.valence(collapse.v1) - 2u - shared;
        return valence <= m_maxValence ? float(Base::LEGAL_COLLAPSE) : float(Base::ILLEGAL_COLLAPSE);
    }

private:
    unsigned m_maxValence = 15;
};

constexpr size_t kFewestFaces = 4;

void LockBoundary(Mesh& mesh)
{
    for (auto vertex : mesh.vertices())
        if (mesh.is_boundary(vertex))
            mesh.status(vertex).set_locked(true);
}

void Decimate(Mesh& mesh, double tolerance, unsigned maxValence)
{
    using Decimater = OpenMesh::Decimater::DecimaterT<Mesh>;
    Decimater decimater(mesh);
    OpenMesh::Decimater::ModQuadricT<Mesh>::Handle quadric;
    OpenMesh::Decimater::ModHausdorffT<Mesh>::Handle hausdorff;
    OpenMesh::Decimater::ModNormalFlippingT<Mesh>::Handle flipping;
    ModValenceLimitT<Mesh>::Handle valence;
    // The binary modules are asked in this order until one refuses: the
    // costly distance check comes last.
    decimater.add(quadric);
    decimater.add(valence);
    decimater.add(flipping);
    decimater.add(hausdorff);
    decimater.module(quadric).unset_max_err();
    decimater.module(hausdorff).set_tolerance(Mesh::Scalar(tolerance));
    decimater.module(valence).set_max_valence(maxValence);
    decimater.initialize();
    decimater.decimate();
    mesh.garbage_collection();
}

} // namespace

int RunSimplification(const EngineRun& run)
{
    const EngineArguments& arguments = run.Arguments();
    QString input, output, error;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--input", input, exitCode) || !run.RequiredPath("--output", output, exitCode))
        return exitCode;
    double tolerance = 0, maxValence = 0, constraint = 0;
    if (!arguments.Number("--tolerance", 0.1, 0.0, 1e6, tolerance, error)
        || !arguments.Number("--valenceMax", 15, 3, 1000, maxValence, error)
        || !arguments.Number("--constraint", 0, 0, 1, constraint, error))
        return run.Fail(eEngineUsage, error);

    // A missing input fails the step like a failed decimation: the caller then
    // retries on the next coarser level.
    Mavix::IO::ModelData model;
    if (const int read = ReadStepMesh(run, input, model, eEngineFailed); read != eEngineSuccess)
        return read;
    Mesh& mesh = model.mesh;
    if (mesh.n_faces() < kFewestFaces)
        return run.Fail(eEngineFailed, QString("the input has only %1 faces").arg(mesh.n_faces()));

    const double distance = tolerance * MeanEdgeLength(mesh);
    if (constraint > 0)
        LockBoundary(mesh);
    run.Progress(QString("decimating within %1 (valence at most %2)").arg(distance).arg(maxValence));
    {
        Mavix::IO::ScopedFaceNormals normals(mesh);
        Decimate(mesh, distance, unsigned(maxValence));
    }
    if (mesh.n_faces() < kFewestFaces)
        return run.Fail(eEngineFailed, QString("the simplified mesh has only %1 faces").arg(mesh.n_faces()));
    return WriteStepMesh(run, model, output);
}

} // namespace Kvl::Engine
