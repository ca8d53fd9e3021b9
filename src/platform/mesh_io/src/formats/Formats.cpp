// Constructing a fresh model instantiates OpenMesh's property push_back of a
// default-constructed vector type, which leaves its members unset on purpose;
// GCC 12 reports that as maybe-uninitialized inside the standard library.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "formats/FbxReader.h"
#include "formats/FbxWriter.h"
#include "formats/FileUnit.h"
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

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <utility>

namespace Mavix::IO::Formats {

namespace {

// The one list of suffixes of the formats.
struct NamedFormat {
    // Compared with what lowerSuffixOf returns, so it must be in lower case and begin with the
    // dot.
    const wchar_t* suffix;
    EMeshFormat format;
};
// The STL suffixes differ in meaning: ".stl" leaves the variant open, while ".stla" and ".stlb"
// fix it for reading as well as writing.
constexpr NamedFormat kSuffixes[] = {
    {L".obj", EMeshFormat::eObj},       {L".ply", EMeshFormat::ePly},        {L".stl", EMeshFormat::eStl},
    {L".stla", EMeshFormat::eStlAscii}, {L".stlb", EMeshFormat::eStlBinary}, {L".fbx", EMeshFormat::eFbx},
    {L".off", EMeshFormat::eOff},       {L".qvm", EMeshFormat::ePackage},
};

// Takes the file's bytes over, so that the readers which can free them once
// parsed make the mesh without the whole file still in memory.
bool readFormat(EMeshFormat format, std::string&& bytes, const std::wstring& path, ModelData& out,
                const ReadOptions& options, std::string& error)
{
    // OBJ, PLY and STL readers are handed the string itself and may free it early. FBX and OFF
    // readers get it as an lvalue, so it stays with the caller while they work. Formats without a
    // reader here leave the switch and end in the error below.
    switch (format) {
    case EMeshFormat::eObj: return ObjReader(options).read(std::move(bytes), path, out, error);
    case EMeshFormat::ePly: return PlyReader().read(std::move(bytes), path, out, error);
    case EMeshFormat::eStl: return StlReader(StlReader::eStlSniff).read(std::move(bytes), path, out, error);
    case EMeshFormat::eStlAscii: return StlReader(StlReader::eStlAscii).read(std::move(bytes), path, out, error);
    case EMeshFormat::eStlBinary: return StlReader(StlReader::eStlBinary).read(std::move(bytes), path, out, error);
    case EMeshFormat::eFbx: return FbxReader(options).read(bytes, path, out, error);
    case EMeshFormat::eOff: return OffReader().read(bytes, path, out, error);
    case EMeshFormat::ePackage:
    case EMeshFormat::eUnknown: break;
    }
    error = utf8Path(path) + ": unknown mesh format \"" + utf8Path(lowerSuffixOf(path)) + "\"";
    return false;
}

// STL, OBJ and PLY files are mapped rather than read whole: the pages go as they are read.
bool isStl(EMeshFormat format)
{
    return format == EMeshFormat::eStl || format == EMeshFormat::eStlAscii || format == EMeshFormat::eStlBinary;
}

StlReader::EVariant stlVariantOf(EMeshFormat format)
{
    // Any format other than the two fixed variants falls to sniffing, so callers check isStl
    // first.
    return format == EMeshFormat::eStlAscii    ? StlReader::eStlAscii
           : format == EMeshFormat::eStlBinary ? StlReader::eStlBinary
                                               : StlReader::eStlSniff;
}

// The formats whose numbers go out in the options' unit, which they state.
bool statesUnit(EMeshFormat format)
{
    // A package is not in this list, so writeMesh hands its model over without a change of unit.
    return format == EMeshFormat::eObj || format == EMeshFormat::ePly || isStl(format) || format == EMeshFormat::eOff
           || format == EMeshFormat::eFbx;
}

bool writePackage(const ModelData& in, const std::wstring& path, std::string& error)
{
    // The service answers with a status rather than a text; its name goes into the message. The
    // empty ProgressFn means that no progress is reported.
    const MeshStatus status = GetMeshIOService()->writePackage(in, path, ProgressFn());
    if (status == eMeshSaved)
        return true;
    error = utf8Path(path) + ": writing the package failed (" + MeshStatusName(status) + ")";
    return false;
}

} // namespace

EMeshFormat formatOfPath(const std::wstring& path)
{
    // The suffix is already in lower case, so "scan.STLB" finds eStlBinary. A path with no suffix
    // matches no entry and gives eUnknown.
    const std::wstring suffix = lowerSuffixOf(path);
    for (const NamedFormat& named : kSuffixes)
        if (suffix == named.suffix)
            return named.format;
    return EMeshFormat::eUnknown;
}

// Packages are refused here although writeMesh accepts them: this function speaks for reading
// only.
bool isReadable(EMeshFormat format)
{
    return format != EMeshFormat::eUnknown && format != EMeshFormat::ePackage;
}

namespace {

// Reads `bytes`, or the file at `path` when `bytes` is null, as the format of path's suffix.
bool readMeshFrom(const std::wstring& path, std::string* bytes, ModelData& out, const ReadOptions& options,
                  std::string& error)
{
    Package::RouteOpenMeshOutput();
    // Cleared before the first check, so a refused format also leaves an empty model and not the
    // caller's old one.
    out = ModelData();
    error.clear();
    const EMeshFormat format = formatOfPath(path);
    if (!isReadable(format)) {
        error = utf8Path(path) + ": unknown mesh format \"" + utf8Path(lowerSuffixOf(path)) + "\"";
        return false;
    }
    bool ok = false;
    try {
        // Holds the file's bytes for formats that are not mapped. The chain below sends STL, OBJ
        // and PLY to readFile only when no bytes were given; readWholeFile runs only in that case
        // too, and has set `error` when it fails. The last branch moves from the caller's string
        // or from this one.
        std::string read;
        if (bytes == nullptr && isStl(format))
            ok = StlReader(stlVariantOf(format)).readFile(path, out, error);
        else if (bytes == nullptr && format == EMeshFormat::eObj)
            ok = ObjReader(options).readFile(path, out, error);
        else if (bytes == nullptr && format == EMeshFormat::ePly)
            ok = PlyReader().readFile(path, out, error);
        else if (bytes == nullptr && !readWholeFile(path, read, error))
            ok = false;
        else
            ok = readFormat(format, std::move(bytes != nullptr ? *bytes : read), path, out, options, error);
    } catch (const std::bad_alloc&) {
        // bad_alloc is caught ahead of std::exception, from which it derives; in the other order
        // this message would never appear.
        error = utf8Path(path) + ": not enough memory to read the file";
        ok = false;
    } catch (const std::exception& e) {
        error = utf8Path(path) + ": reading failed: " + e.what();
        ok = false;
    }
    if (!ok) {
        // A reader may fail halfway through, so what it has built is dropped and the caller sees
        // either a whole model or an empty one.
        out = ModelData();
        return false;
    }
    MatchAttributeStorage(out);
    // Set last, since `out` was reset at the start. For readMeshBytes this is the name it was
    // given, which need not exist on disk.
    out.sourcePath = path;
    return true;
}

} // namespace

bool readMesh(const std::wstring& path, ModelData& out, const ReadOptions& options, std::string& error)
{
    return readMeshFrom(path, nullptr, out, options, error);
}

// `name` does three jobs: its suffix picks the format, it leads the error messages and it becomes
// the model's source path. Once a reader that takes the string over has run, the caller should not
// count on the contents of `bytes`.
bool readMeshBytes(std::string&& bytes, const std::wstring& name, ModelData& out, const ReadOptions& options,
                   std::string& error)
{
    return readMeshFrom(name, &bytes, out, options, error);
}

// Reads the bytes as PLY whatever suffix `name` has, and uses the name for messages. Unlike
// readMesh, it does not set the model's source path. The bytes are only viewed, so they must
// outlive the call.
bool readPlyPoints(std::string_view bytes, const std::wstring& name, ModelData& out, std::string& error)
{
    out = ModelData();
    error.clear();
    // Stays false when an exception cuts the read short, so the model is cleared below just as
    // after an ordinary failure.
    bool ok = false;
    try {
        ok = PlyReader(PlyReader::ePointsOnly).read(bytes, name, out, error);
    } catch (const std::bad_alloc&) {
        error = utf8Path(name) + ": not enough memory to read the points";
    }
    if (!ok)
        out = ModelData();
    else
        MatchAttributeStorage(out);
    return ok;
}

namespace {

bool writeFormat(const ModelData& in, EMeshFormat format, const std::wstring& path, const WriteOptions& options,
                 std::string& error)
{
    switch (format) {
    case EMeshFormat::eObj: return ObjWriter(options).write(in, path, error);
    case EMeshFormat::ePly: return PlyWriter(options).write(in, path, error);
    case EMeshFormat::eStl: return StlWriter(options).write(in, path, error);
    case EMeshFormat::eStlAscii:
    case EMeshFormat::eStlBinary: {
        // The options are const, so a copy carries the change. The suffix overrules the caller's
        // `binary` flag: ".stla" writes text even with the flag set, while plain ".stl" follows
        // the flag.
        WriteOptions variant = options;
        variant.binary = format == EMeshFormat::eStlBinary;
        return StlWriter(variant).write(in, path, error);
    }
    case EMeshFormat::eFbx: return FbxWriter(options).write(in, path, error);
    case EMeshFormat::eOff: return OffWriter(options).write(in, path, error);
    case EMeshFormat::ePackage: return writePackage(in, path, error);
    case EMeshFormat::eUnknown: break;
    }
    error = utf8Path(path) + ": unknown mesh format \"" + utf8Path(lowerSuffixOf(path)) + "\"";
    return false;
}

} // namespace

bool writeMesh(const ModelData& in, const std::wstring& path, const WriteOptions& options, std::string& error)
{
    Package::RouteOpenMeshOutput();
    error.clear();
    // Checked before the model is copied or handed to a writer, since both would read attributes
    // that the flags promise.
    if (!AttributesReadable(in)) {
        error = utf8Path(path) + ": an attribute flag is set without its storage in the mesh";
        return false;
    }
    // An unknown suffix is not refused here: it skips the unit step, and writeFormat reports it.
    const EMeshFormat format = formatOfPath(path);
    try {
        // The numbers go out in the file's unit, which the file states.
        if (statesUnit(format) && fileUnitOf(options) != Ostrel::Veridane::Common::UT_Millimeter)
            return writeFormat(inFileUnit(in, options), format, path, options, error);
        // Millimetres, and formats that state no unit, write the model as it is, which saves the
        // copy. The converted copy above is a temporary that lives until writeFormat returns.
        return writeFormat(in, format, path, options, error);
    } catch (const std::bad_alloc&) {
        error = utf8Path(path) + ": not enough memory to write the file";
        return false;
    } catch (const std::exception& e) {
        error = utf8Path(path) + ": writing failed: " + e.what();
        return false;
    }
}

} // namespace Mavix::IO::Formats
