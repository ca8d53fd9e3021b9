#pragma once

#include <mvx_mesh_io_export.h>

#include <Mavix/IO/ModelData.h>

#include <functional>
#include <string>
#include <string_view>

// Readers and writers of the interchange formats, chosen by the path's suffix
// (case-insensitive).
namespace Mavix::IO::Formats {

// The formats by the suffixes that name them.
enum class EMeshFormat {
    eUnknown,
    eObj,
    ePly,
    eStl, // ASCII or binary, told apart by the content
    eStlAscii,
    eStlBinary,
    eFbx,
    eOff,
    ePackage // the mesh package (write only here; read through the package service)
};

// The format the path's suffix names (case-insensitive), eUnknown for none.
MVX_MESH_IO_EXPORT EMeshFormat formatOfPath(const std::wstring& path);
// Whether readMesh reads the format.
MVX_MESH_IO_EXPORT bool isReadable(EMeshFormat format);

struct ReadOptions {
    std::wstring textureSearchFolder; // searched before the mesh file's own folder
    // The fraction of the file read, rising to 1 at the end, where the reader
    // can tell (OBJ); called from the reader's workers, one call at a time.
    std::function<void(float fraction)> progress;
};

struct WriteOptions {
    bool yUp = false; // rotate Z-up to Y-up: (x, y, z) -> (x, z, -y)
    bool noTextures = false;
    bool binary = true;           // PLY and STL
    std::wstring textureBaseName; // base name of written texture files; empty: the target's base name
    int quadFaces = 0;            // OBJ: the first 2*quadFaces triangles pair up into quads
    // OBJ, PLY, STL and OFF: the unit the file's numbers are given in; the
    // points (scene millimetres) are scaled into it and the file states it in
    // a comment (readFileUnit), left out for millimetres. A unit the
    // statement has no name for goes out as millimetres. FBX numbers stay
    // millimetres and its unit scale says so; packages keep millimetres and
    // the model's own unit.
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    // OBJ and PLY: the UCS the file states when it is not the model's own: a
    // model written in place from a scene, whose UCS is the scene's.
    bool ucsGiven = false;
    Objects::Vector3<float> ucsUp{0, 0, 1};
    Objects::Vector3<float> ucsFront{0, -1, 0};
};

// Which way is up in a file's coordinates, and which side of the model faces
// the front there.
struct FileFrame {
    Objects::Vector3<float> up{0, 0, 1};
    Objects::Vector3<float> front{0, -1, 0};
    bool stated = false; // written in the file, not the format's convention
};

// The frame of a PLY or OBJ file: the one its leading comments state ("up_axis"
// and "front_axis", as the writers here put the model's UCS), else the Y-up
// convention most programs write these formats in (up +Y, front +Z). False for
// the other formats, which leave the frame to the caller, and for a file that
// cannot be read (the reason in `problem`). A statement that makes no frame
// (a zero or non-finite vector, a front not at right angles to the up) is set
// aside for the convention, with the reason in `problem`.
MVX_MESH_IO_EXPORT bool readFileFrame(const std::wstring& path, FileFrame& frame, std::string& problem);

// The unit the numbers of an OBJ, PLY, STL, OFF or binary FBX file are given
// in, as the file states it (WriteOptions::unit). False when it states none,
// is of another format or cannot be read; a statement that names no known
// unit gives false with the reason in `problem`. The readers themselves take the
// numbers as they stand, as they do the frame.
MVX_MESH_IO_EXPORT bool readFileUnit(const std::wstring& path, Ostrel::Veridane::Common::UnitType& unit,
                                     std::string& problem);

// obj (+mtl, textures), ply, stl/stlb/stla, fbx, off. False with a reason in
// `error` on any failure; `out` is then left empty.
MVX_MESH_IO_EXPORT bool readMesh(const std::wstring& path, ModelData& out, const ReadOptions& options,
                                 std::string& error);
// The same for a file already in memory (a Qt resource, say): the format
// comes from `name`'s suffix, and files it refers to are looked for beside it.
MVX_MESH_IO_EXPORT bool readMeshBytes(std::string&& bytes, const std::wstring& name, ModelData& out,
                                      const ReadOptions& options, std::string& error);
// obj (+mtl, png), ply, stl, fbx, off, qvm. Written to a temporary file and
// renamed, so a failure leaves no partial file and an old target intact.
// The points of a PLY held in memory, ASCII or binary: the vertex element's
// positions, normals and colours become out.mesh's vertices (none is fine),
// faces are skipped. `name` stands for the source in `error`. The same checks
// as readMesh's, non-finite coordinates refused.
MVX_MESH_IO_EXPORT bool readPlyPoints(std::string_view bytes, const std::wstring& name, ModelData& out,
                                      std::string& error);
MVX_MESH_IO_EXPORT bool writeMesh(const ModelData& in, const std::wstring& path, const WriteOptions& options,
                                  std::string& error);

} // namespace Mavix::IO::Formats
