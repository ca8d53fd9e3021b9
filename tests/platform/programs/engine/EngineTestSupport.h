#pragma once

#include <Mavix/IO/ModelData.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace Kvl::Engine::Test {

struct ProgramRun {
    int exitCode = -1; // -1 when it did not start or crashed
    QByteArray output; // stdout and stderr merged
};

// The engine program under `name` (e.g. "Z10A8.exe") beside the test.
QString EngineProgram(const QString& name);
ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder = {});

// A unit sphere (times `radius`, around `centre`) from a subdivided
// icosahedron, its vertices moved along the radius by up to `noise` (relative).
Mavix::IO::ModelData MakeSphere(int subdivisions, float radius, const OpenMesh::Vec3f& centre, float noise);
// A flat n × n grid of unit squares, each split into two triangles.
Mavix::IO::ModelData MakeGrid(int n);
void AppendMesh(Mavix::IO::ModelData& to, const Mavix::IO::ModelData& from);

bool WritePly(const Mavix::IO::ModelData& model, const QString& path);
bool ReadPly(const QString& path, Mavix::IO::ModelData& out);

double MinimumAngleDegrees(const Mavix::IO::QvmTriMesh& mesh);
size_t BoundaryEdges(const Mavix::IO::QvmTriMesh& mesh);
// Files in the folder, hidden ones included, sorted.
QStringList FolderEntries(const QString& folder);

} // namespace Kvl::Engine::Test
