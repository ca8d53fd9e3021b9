#pragma once

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/Matrix4.h>

#include <cstdint>
#include <string>

namespace Mavix::Graphics {

class QvmScene;

// What the file-writing tools share: the target frame, the suffix check, the
// write itself and the mapping of failures to operation statuses.
namespace ExportOutput {

// Lower-case suffix without the dot; empty when there is none.
std::wstring suffixOf(const std::wstring& path);
// obj, ply, stl, fbx, qvm, off.
bool isMeshSuffix(const std::wstring& suffix);

// The world-to-UCS matrix for an export: the scene's own outside a composite
// tool; inside one the working copy is all there is, so it is derived from
// the copy's UCS and bounds by the same rule.
Objects::Matrix4<double> worldToUCS(QvmScene* scene, bool insideComposite, const IO::ModelData& data);

// Bakes the frame (coordSysType 1: UCS, else world) into the copy.
void toTargetFrame(IO::ModelData& copy, int coordSysType, const Objects::Matrix4<double>& worldToUcs);

// Writes the mesh file; eOpSuccess or eOpIOError (logged).
int32_t writeMeshFile(const IO::ModelData& data, const std::wstring& path, const IO::Formats::WriteOptions& options);
// Writes a mesh package whatever the suffix; eOpSuccess, eOpIOError or
// eOpOutOfMemory (logged).
int32_t writePackageFile(const IO::ModelData& data, const std::wstring& path);

// One warning line with the library's prefix.
void logWarning(const std::wstring& text);

} // namespace ExportOutput
} // namespace Mavix::Graphics
