/*
 * Carries meshes between the engine's steps and their files, and measures the mean edge length.
 * Reading picks the loader by the path's format and strips the result to geometry; writing tidies
 * the mesh, renews its normals and goes through a temporary file that is committed last. Both
 * report failures through the run and hand its exit code back to the step.
 */
#include "MeshFiles.h"

#include "PendingOutput.h"

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <QFileInfo>

#include <string>

namespace Kvl::Engine {

int ReadStepMesh(const EngineRun& run, const QString& path, Mavix::IO::ModelData& out, EEngineExit missingCode)
{
    // A folder of that name counts as missing too.
    if (!QFileInfo(path).isFile())
        return run.Fail(missingCode, QString("the input \"%1\" is missing").arg(path));
    std::string error;
    // A package (texture reprojection's input) is read by the package service, the interchange formats by readMesh.
    if (Mavix::IO::Formats::formatOfPath(path.toStdWString()) == Mavix::IO::Formats::EMeshFormat::ePackage) {
        if (Mavix::IO::GetMeshIOService()->readPackage(path.toStdWString(), out, {}) != Mavix::IO::eMeshLoaded)
            return run.Fail(missingCode, QString("cannot read the package \"%1\"").arg(path));
    } else if (!Mavix::IO::Formats::readMesh(path.toStdWString(), out, {}, error))
        return run.Fail(missingCode, QString("cannot read \"%1\": %2").arg(path, QString::fromStdString(error)));
    // The flag is cleared before the storage is matched, so that the matching call meets a model
    // already without UVs.
    out.hasUVs = false;
    out.textures.clear();
    Mavix::IO::MatchAttributeStorage(out);
    run.Progress(QString("read %1 vertices, %2 faces from %3")
                     .arg(out.mesh.n_vertices())
                     .arg(out.mesh.n_faces())
                     .arg(QFileInfo(path).fileName()));
    return eEngineSuccess;
}

int WriteStepMesh(const EngineRun& run, Mavix::IO::ModelData& mesh, const QString& path)
{
    // This changes the caller's mesh: if it holds deleted elements, vertex and face numbers shift
    // here. Data kept per vertex index, such as the visibility records of the global mesh, matches
    // the file only if the garbage was collected before that data was made.
    mesh.mesh.garbage_collection();
    Mavix::IO::ComputeVertexNormals(mesh);
    PendingOutput output(path);
    Mavix::IO::Formats::WriteOptions options;
    options.binary = true;
    options.noTextures = true;
    std::string error;
    if (!Mavix::IO::Formats::writeMesh(mesh, output.TemporaryPath().toStdWString(), options, error))
        return run.Fail(eEngineFailed, QString("cannot write \"%1\": %2").arg(path, QString::fromStdString(error)));
    QString reason;
    // `path` may itself be a caller's temporary name, as in RunGlobalMesh, which then commits a
    // second time to the final one.
    if (!output.Commit(reason))
        return run.Fail(eEngineFailed, reason);
    run.Progress(QString("wrote %1 vertices, %2 faces to %3")
                     .arg(mesh.mesh.n_vertices())
                     .arg(mesh.mesh.n_faces())
                     .arg(QFileInfo(path).fileName()));
    return eEngineSuccess;
}

double MeanEdgeLength(const Mavix::IO::QvmTriMesh& mesh)
{
    double sum = 0;
    size_t count = 0;
    for (auto edge : mesh.edges()) {
        // Deleted edges stay in the arrays until the garbage is collected, so they are skipped and
        // the rest counted here rather than taken from the mesh's total.
        if (mesh.status(edge).deleted())
            continue;
        sum += double(mesh.calc_edge_length(edge));
        ++count;
    }
    return count ? sum / double(count) : 0.0;
}

} // namespace Kvl::Engine
