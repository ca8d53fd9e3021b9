// Z10B5: keeps the largest connected piece of the surface and every piece of at
// least the given share of faces; the rest are stray blobs of the meshing.

#include "EngineSteps.h"
#include "MeshComponents.h"
#include "MeshFiles.h"

#include <algorithm>
#include <vector>

namespace Kvl::Engine {

using Mesh = Mavix::IO::QvmTriMesh;

int RunComponentCleaning(const EngineRun& run)
{
    QString input, output, error;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--in", input, exitCode) || !run.RequiredPath("--out", output, exitCode))
        return exitCode;
    double minimumFaces = 0;
    if (!run.Arguments().Number("-c", 0, 0, 1e12, minimumFaces, error))
        return run.Fail(eEngineUsage, error);
    // "-c" counts hundredths of a face, as the callers pass it.
    minimumFaces /= 100.0;

    Mavix::IO::ModelData model;
    if (const int read = ReadStepMesh(run, input, model); read != eEngineSuccess)
        return read;
    Mesh& mesh = model.mesh;
    if (mesh.n_faces() == 0)
        return run.Fail(eEngineFailed, "the input has no faces");

    std::vector<size_t> sizes;
    const std::vector<int> component = FaceComponents(mesh, sizes);
    const size_t largest = size_t(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    size_t kept = 0;
    for (auto face : mesh.faces()) {
        const size_t id = size_t(component[size_t(face.idx())]);
        if (id != largest && double(sizes[id]) < minimumFaces)
            mesh.delete_face(face, true);
    }
    for (size_t id = 0; id < sizes.size(); ++id)
        kept += (id == largest || double(sizes[id]) >= minimumFaces) ? 1 : 0;
    run.Progress(QString("kept %1 of %2 components").arg(kept).arg(sizes.size()));
    return WriteStepMesh(run, model, output);
}

} // namespace Kvl::Engine
