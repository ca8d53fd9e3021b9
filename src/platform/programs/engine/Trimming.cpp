// Z10B4: removes the faces that Poisson's closing spanned across regions
// without points: those with a vertex farther from every point than the limit.

#include "DensityPly.h"
#include "EngineSteps.h"
#include "MeshFiles.h"

namespace Kvl::Engine {

// Every failure returns its own exit code; the output is written only by the two WriteStepMesh
// calls.
int RunTrimming(const EngineRun& run)
{
    QString input, output, error;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--in", input, exitCode) || !run.RequiredPath("--out", output, exitCode))
        return exitCode;
    double trim = 0;
    if (!run.Arguments().Number("--trim", 9, 0, 10, trim, error))
        return run.Fail(eEngineUsage, error);

    Mavix::IO::ModelData model;
    if (const int read = ReadStepMesh(run, input, model); read != eEngineSuccess)
        return read;
    if (model.mesh.n_faces() == 0)
        return run.Fail(eEngineFailed, "the input has no faces");
    PointDistances distances;
    bool found = false;
    if (!ReadDensityPly(input, model.mesh.n_vertices(), distances, found, error))
        return run.Fail(eEngineUnreadable, QString("cannot read the distances of \"%1\": %2").arg(input, error));
    // Without distances there is nothing to judge by, so the mesh passes through and the step
    // still succeeds.
    if (!found) {
        run.Progress("the input carries no distances to its points; nothing is trimmed");
        return WriteStepMesh(run, model, output);
    }

    // A higher trim cuts closer: 0 allows 11 median spacings, 9 allows 2 and 10 allows 1.
    const double limit = (11.0 - trim) * distances.medianSpacing;
    auto& mesh = model.mesh;
    size_t removed = 0;
    for (auto face : mesh.faces()) {
        for (auto vertex : mesh.fv_range(face)) {
            // The distances are looked up by vertex index, so they must be in the mesh's vertex
            // order.
            if (double(distances.perVertex[size_t(vertex.idx())]) > limit) {
                mesh.delete_face(face, true);
                ++removed;
                // One far vertex condemns the face; stopping here counts it once and leaves the
                // circulator of a deleted face alone.
                break;
            }
        }
    }
    run.Progress(QString("trimmed %1 faces farther than %2 from the points").arg(removed).arg(limit));
    // Deleted faces are only marked and still counted by n_faces(), so equality means that none
    // survived.
    if (mesh.n_faces() == removed)
        return run.Fail(eEngineFailed, "no face lies near the points");
    return WriteStepMesh(run, model, output);
}

} // namespace Kvl::Engine
