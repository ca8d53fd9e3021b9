// Constructing a fresh model instantiates OpenMesh's property push_back of a
// default-constructed vector type, which leaves its members unset on purpose;
// GCC 12 reports that as maybe-uninitialized inside the standard library.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <Mavix/IO/Formats.h>

#include <Mavix/IO/MeshIOService.h>

#include "formats/FbxReader.h"
#include "formats/FbxWriter.h"
#include "formats/FormatSupport.h"
#include "formats/ObjReader.h"
#include "formats/ObjWriter.h"
#include "formats/OffReader.h"
#include "formats/OffWriter.h"
#include "formats/PlyReader.h"
#include "formats/PlyWriter.h"
#include "formats/StlReader.h"
#include "formats/StlWriter.h"
#include "package/OpenMeshLog.h"

namespace Mavix::IO::Formats {

namespace {

bool readBySuffix(const std::wstring& suffix, std::string_view bytes, const std::wstring& path, ModelData& out,
                  const ReadOptions& options, std::string& error)
{
    if (suffix == L".obj")
        return ObjReader(options).read(bytes, path, out, error);
    if (suffix == L".ply")
        return PlyReader().read(bytes, path, out, error);
    if (suffix == L".stl")
        return StlReader(StlReader::eStlSniff).read(bytes, path, out, error);
    if (suffix == L".stla")
        return StlReader(StlReader::eStlAscii).read(bytes, path, out, error);
    if (suffix == L".stlb")
        return StlReader(StlReader::eStlBinary).read(bytes, path, out, error);
    if (suffix == L".fbx")
        return FbxReader(options).read(bytes, path, out, error);
    if (suffix == L".off")
        return OffReader().read(bytes, path, out, error);
    error = utf8Path(path) + ": unknown mesh format \"" + utf8Path(suffix) + "\"";
    return false;
}

bool isReadable(const std::wstring& suffix)
{
    for (const wchar_t* known : {L".obj", L".ply", L".stl", L".stla", L".stlb", L".fbx", L".off"})
        if (suffix == known)
            return true;
    return false;
}

// The text readers refuse a non-finite coordinate at its line; this catches
// it for every reader, the binary FBX importer's output included.
bool checkFinitePoints(const ModelData& model, const std::wstring& path, std::string& error)
{
    for (const auto vh : model.mesh.vertices()) {
        if (!isFinitePoint(model.mesh.point(vh))) {
            error = utf8Path(path) + ": vertex " + std::to_string(vh.idx()) + " has a coordinate that is not finite";
            return false;
        }
    }
    return true;
}

bool writePackage(const ModelData& in, const std::wstring& path, std::string& error)
{
    const MeshStatus status = GetMeshIOService()->writePackage(in, path, ProgressFn());
    if (status == eMeshSaved)
        return true;
    error = utf8Path(path) + ": writing the package failed (status " + std::to_string(int(status)) + ")";
    return false;
}

} // namespace

bool readMesh(const std::wstring& path, ModelData& out, const ReadOptions& options, std::string& error)
{
    Package::RouteOpenMeshOutput();
    out = ModelData();
    error.clear();
    const std::wstring suffix = lowerSuffixOf(path);
    if (!isReadable(suffix)) {
        error = utf8Path(path) + ": unknown mesh format \"" + utf8Path(suffix) + "\"";
        return false;
    }
    bool ok = false;
    try {
        std::string bytes;
        ok = readWholeFile(path, bytes, error) && readBySuffix(suffix, bytes, path, out, options, error)
             && checkFinitePoints(out, path, error);
    } catch (const std::bad_alloc&) {
        error = utf8Path(path) + ": not enough memory to read the file";
        ok = false;
    } catch (const std::exception& e) {
        error = utf8Path(path) + ": reading failed: " + e.what();
        ok = false;
    }
    if (!ok) {
        out = ModelData();
        return false;
    }
    out.sourcePath = path;
    return true;
}

bool readPlyPoints(std::string_view bytes, const std::wstring& name, ModelData& out, std::string& error)
{
    out = ModelData();
    error.clear();
    bool ok = false;
    try {
        ok = PlyReader(PlyReader::ePointsOnly).read(bytes, name, out, error);
    } catch (const std::bad_alloc&) {
        error = utf8Path(name) + ": not enough memory to read the points";
    }
    if (!ok)
        out = ModelData();
    return ok;
}

bool writeMesh(const ModelData& in, const std::wstring& path, const WriteOptions& options, std::string& error)
{
    Package::RouteOpenMeshOutput();
    error.clear();
    const std::wstring suffix = lowerSuffixOf(path);
    try {
        if (suffix == L".obj")
            return ObjWriter(options).write(in, path, error);
        if (suffix == L".ply")
            return PlyWriter(options).write(in, path, error);
        if (suffix == L".stl" || suffix == L".stlb" || suffix == L".stla") {
            WriteOptions variant = options;
            if (suffix != L".stl")
                variant.binary = suffix == L".stlb";
            return StlWriter(variant).write(in, path, error);
        }
        if (suffix == L".fbx")
            return FbxWriter(options).write(in, path, error);
        if (suffix == L".off")
            return OffWriter(options).write(in, path, error);
        if (suffix == L".qvm")
            return writePackage(in, path, error);
    } catch (const std::bad_alloc&) {
        error = utf8Path(path) + ": not enough memory to write the file";
        return false;
    } catch (const std::exception& e) {
        error = utf8Path(path) + ": writing failed: " + e.what();
        return false;
    }
    error = utf8Path(path) + ": unknown mesh format \"" + utf8Path(suffix) + "\"";
    return false;
}

} // namespace Mavix::IO::Formats
