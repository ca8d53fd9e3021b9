#pragma once

#include <mvx_mesh_io_export.h>

#include <Mavix/IO/MeshStatus.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/SurveyPoint.h>
#include <Mavix/Objects/Vector3.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>

#include <QByteArray>
#include <QImage>
#include <QJsonObject>

#include <functional>
#include <string>
#include <vector>

namespace Mavix::IO {

// The in-memory mesh shared by the package reader and writer, the format
// readers, the converter and the graphics system. Only what every mesh needs is
// fixed here: statuses for deletion and the previous halfedge for boundary
// navigation and add_face. Normals, colours, texture coordinates and texture
// indices are requested per mesh (see MatchAttributeStorage). Texture
// coordinates are per corner (halfedge) so seams survive; the face texture index
// refers into ModelData::textures, -1 meaning none.
struct QvmTraits : OpenMesh::DefaultTraits {
    using Point = OpenMesh::Vec3f;
    using Normal = OpenMesh::Vec3f;
    using TexCoord2D = OpenMesh::Vec2f;
    using Color = OpenMesh::Vec4uc;
    VertexAttributes(OpenMesh::Attributes::Status);
    HalfedgeAttributes(OpenMesh::Attributes::PrevHalfedge);
    FaceAttributes(OpenMesh::Attributes::Status);
    EdgeAttributes(OpenMesh::Attributes::Status);
};
using QvmTriMesh = OpenMesh::TriMesh_ArrayKernelT<QvmTraits>;

} // namespace Mavix::IO

// The mesh's vertex, corner and colour properties are instantiated once, in this
// library: a default VectorT leaves its components uninitialised, and GCC warns
// about the copy that PropertyT::push_back makes in every file that would
// otherwise instantiate it.
extern template class MVX_MESH_IO_EXPORT OpenMesh::PropertyT<OpenMesh::Vec2f>;
extern template class MVX_MESH_IO_EXPORT OpenMesh::PropertyT<OpenMesh::Vec3f>;
extern template class MVX_MESH_IO_EXPORT OpenMesh::PropertyT<OpenMesh::Vec3uc>;
extern template class MVX_MESH_IO_EXPORT OpenMesh::PropertyT<OpenMesh::Vec4uc>;

namespace Mavix::IO {

// One texture image, kept in its encoded form (PNG or JPEG bytes) so that a
// package round trip is bit for bit; `decoded` is filled on demand.
struct Texture {
    std::string file;       // entry or file name, e.g. "diffuse_0.png"
    QByteArray encoded;     // the image file's bytes
    std::string format;     // "png" or "jpg"
    mutable QImage decoded; // cache; null until decoded
    int width = 0;
    int height = 0;
};

struct ModelData {
    QvmTriMesh mesh;
    bool hasNormals = false; // vertex normals are meaningful
    bool hasColors = false;  // vertex colours are meaningful
    bool hasUVs = false;     // halfedge texture coordinates are meaningful
    std::vector<Texture> textures;
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter; // display unit
    Objects::Vector3<float> ucsUp{0, 0, 1};
    Objects::Vector3<float> ucsFront{0, -1, 0};
    Objects::Matrix4<double> transform; // model to world; identity
    std::vector<Objects::SurveyPoint> surveyPoints;
    QByteArray camerasPxi;   // scene-description text of the cameras; may be empty
    QByteArray thumbnailPng; // may be empty
    std::wstring sourcePath; // file the model came from
    QJsonObject extra;       // unknown manifest members, kept on rewrite
};

// A mesh carries storage only for the attributes it has: vertex normals while
// hasNormals, vertex colours while hasColors, corner texture coordinates while
// hasUVs, face texture indices while hasUVs or there are textures. It never keeps
// face normals: whoever needs them holds a ScopedFaceNormals meanwhile. Every
// reader, assembler and tool leaves a ModelData so; one that changes a flag calls
// MatchAttributeStorage. Copies keep the requested properties. A mesh whose file
// had no normals gets them stored only from what changes its surface or needs a
// normal per point: decimation, package repair, surface reconstruction and the
// scan export (through ComputeVertexNormals). Display and picking compute their
// own where a mesh has none.

// Whether the mesh should carry face texture indices.
MVX_MESH_IO_EXPORT bool WantsTextureIndices(const ModelData& data);
// Brings the mesh's storage in line with the flags: the properties of absent
// attributes are released, missing ones requested with neutral values (zero
// normals, opaque white, UV (0, 0), texture index -1). Face normals are released.
MVX_MESH_IO_EXPORT void MatchAttributeStorage(ModelData& data);
// True when the properties are exactly those the flags call for.
MVX_MESH_IO_EXPORT bool AttributeStorageMatches(const ModelData& data);
// True when every attribute the flags claim has its storage, which is what a
// writer reads; extra storage does no harm there.
MVX_MESH_IO_EXPORT bool AttributesReadable(const ModelData& data);
// Vertex normals from the faces' unit normals (OpenMesh's update_vertex_normals);
// sets hasNormals. The face normals it needs are held only meanwhile.
MVX_MESH_IO_EXPORT void ComputeVertexNormals(ModelData& data);

// Face normals for the lifetime of the object, computed on construction;
// requests nest, so the property goes with the last holder.
class MVX_MESH_IO_EXPORT ScopedFaceNormals {
public:
    explicit ScopedFaceNormals(QvmTriMesh& mesh);
    ~ScopedFaceNormals();
    ScopedFaceNormals(const ScopedFaceNormals&) = delete;
    ScopedFaceNormals& operator=(const ScopedFaceNormals&) = delete;

private:
    QvmTriMesh& m_mesh;
};

// Progress of a read or write: the code is eMeshProgress or eMeshWriteProgress,
// the fraction 0..1. Answering false aborts the operation.
using ProgressFn = std::function<bool(MeshStatus code, float fraction)>;

} // namespace Mavix::IO
