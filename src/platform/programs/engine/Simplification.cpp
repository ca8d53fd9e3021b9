// Z10A8: decimation within a Hausdorff tolerance of the input, never flipping a
// face and never raising a vertex above the valence limit; a large mesh is
// decimated in pieces side by side.

#include "EngineSteps.h"
#include "MeshFiles.h"
#include "PieceDecimation.h"

namespace Kvl::Engine {
namespace {

constexpr size_t kFewestFaces = 4;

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
    if (model.mesh.n_faces() < kFewestFaces)
        return run.Fail(eEngineFailed, QString("the input has only %1 faces").arg(model.mesh.n_faces()));

    DecimationOptions options;
    options.tolerance = tolerance * MeanEdgeLength(model.mesh);
    options.maxValence = unsigned(maxValence);
    options.holdBoundary = constraint > 0;
    run.Progress(QString("decimating within %1 (valence at most %2)").arg(options.tolerance).arg(maxValence));
    if (const int pieces = DecimateMesh(model, options); pieces > 1)
        run.Progress(QString("decimated in %1 pieces side by side, then whole").arg(pieces));
    if (model.mesh.n_faces() < kFewestFaces)
        return run.Fail(eEngineFailed, QString("the simplified mesh has only %1 faces").arg(model.mesh.n_faces()));
    return WriteStepMesh(run, model, output);
}

} // namespace Kvl::Engine
