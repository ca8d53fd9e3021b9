/*
 * Turns a model into a binary FBX file by way of an Assimp scene. The writer has SceneBuilder
 * split the vertices at UV seams, group the triangles by texture and fill the scene with embedded
 * PNGs, materials and meshes. Assimp exports that scene to memory, where the null records are
 * restored first and the unit and axis settings are then overwritten in place, because both
 * patches work on the restored bytes. The result goes to disk in one step at the end, so a failure
 * before that writes nothing to the path. Errors come back as false with a text in `error`,
 * including exceptions from the standard library.
 */
#include "formats/FbxWriter.h"

#include "formats/FbxBinaryLayout.h"
#include "formats/FileUnit.h"
#include "formats/FormatSupport.h"
#include "formats/SplitMesh.h"

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <QString>

#include <cstring>
#include <map>
#include <memory>

namespace Mavix::IO::Formats {

namespace {

// Triangles of one material, with the written vertices they use.
struct MeshGroup {
    std::vector<int> vertices; // indices into the split mesh's vertices
    std::vector<std::array<unsigned, 3>> triangles;
};

// Renumbers vertices per texture, because an Assimp mesh indexes its own vertex array from 0.
// Triangles {4,9,2} and {9,4,7} of one texture give vertices [4,9,2,7] and triangles {0,1,2} and
// {1,0,3}. A vertex used under two textures is entered in both groups.
std::map<int, MeshGroup> groupByTexture(const SplitMesh& split, size_t textureCount)
{
    std::map<int, MeshGroup> groups;
    std::map<int, std::vector<int>> localIndex;
    for (size_t t = 0; t < split.triangles.size(); ++t) {
        int texture = split.faceTextures[t];
        // Faces without a usable texture share the key -1, which the ordered map puts before the
        // textured groups. A textureCount of 0 sends every face there.
        if (texture < 0 || size_t(texture) >= textureCount)
            texture = -1;
        MeshGroup& group = groups[texture];
        std::vector<int>& local = localIndex[texture];
        // The lookup table is made on a texture's first triangle and has one entry per split
        // vertex; -1 marks a vertex this group has not taken yet.
        if (local.empty())
            local.assign(split.sourceVertex.size(), -1);
        std::array<unsigned, 3> triangle{};
        for (size_t c = 0; c < 3; ++c) {
            const int vertex = split.triangles[t][c];
            if (local[size_t(vertex)] < 0) {
                local[size_t(vertex)] = int(group.vertices.size());
                group.vertices.push_back(vertex);
            }
            triangle[c] = unsigned(local[size_t(vertex)]);
        }
        group.triangles.push_back(triangle);
    }
    return groups;
}

// Fills an empty aiScene. What it allocates is handed to the scene, whose destructor frees it,
// also when build() stops halfway.
class SceneBuilder {
public:
    SceneBuilder(const ModelData& in, const WriteOptions& options) : m_in(in), m_options(options) {}

    bool build(aiScene& scene, std::string& error)
    {
        const bool textures = !m_options.noTextures && !m_in.textures.empty();
        const SplitMesh split = splitByCornerUVs(m_in);
        // Passing 0 when textures are off or absent keeps faces from asking for a material that
        // addMaterials will not create.
        const auto groups = groupByTexture(split, textures ? m_in.textures.size() : 0);
        if (textures && !addTextures(scene, error))
            return false;
        addMaterials(scene, textures);
        scene.mNumMeshes = unsigned(groups.size());
        // The trailing parentheses set the pointers to null, so the scene can be destroyed if a
        // later step throws before every slot is filled.
        scene.mMeshes = new aiMesh*[groups.size()]();
        scene.mRootNode = new aiNode("mesh");
        scene.mRootNode->mNumMeshes = scene.mNumMeshes;
        scene.mRootNode->mMeshes = new unsigned[groups.size()];
        unsigned m = 0;
        for (const auto& [texture, group] : groups) {
            // Material 0 is the untextured one, so texture t uses material t + 1. Groups -1, 0 and
            // 2 become meshes 0, 1 and 2 with materials 0, 1 and 3.
            scene.mMeshes[m] = buildMesh(split, group, textures && texture >= 0 ? unsigned(texture + 1) : 0);
            scene.mRootNode->mMeshes[m] = m;
            ++m;
        }
        return true;
    }

private:
    bool addTextures(aiScene& scene, std::string& error)
    {
        scene.mNumTextures = unsigned(m_in.textures.size());
        // Null slots matter here: the count is already the full one when an encoding failure
        // leaves the remaining entries unset.
        scene.mTextures = new aiTexture*[m_in.textures.size()]();
        for (size_t i = 0; i < m_in.textures.size(); ++i) {
            QByteArray png;
            if (!encodeTexturePng(m_in.textures[i], png, error))
                return false;
            auto* texture = new aiTexture;
            scene.mTextures[i] = texture;
            texture->mWidth = unsigned(png.size());
            texture->mHeight = 0; // compressed: mWidth is the byte count
            // strncpy fills the rest of the field with zeros, which also ends the string.
            std::strncpy(texture->achFormatHint, "png", sizeof texture->achFormatHint);
            texture->pcData = reinterpret_cast<aiTexel*>(new char[size_t(png.size())]);
            // The scene needs its own copy, since `png` is gone at the end of this pass.
            std::memcpy(texture->pcData, png.constData(), size_t(png.size()));
            texture->mFilename = aiString(textureFileName(i));
        }
        return true;
    }

    // The name stored with the embedded image, in UTF-8. With no base name given, index 2 becomes
    // "texture_2.png".
    std::string textureFileName(size_t index) const
    {
        const std::wstring base =
            m_options.textureBaseName.empty() ? std::wstring(L"texture") : m_options.textureBaseName;
        return QString::fromStdWString(base).toStdString() + "_" + std::to_string(index) + ".png";
    }

    // Creates the untextured material and then one per texture, in texture order; build() relies
    // on this order when it computes material indices.
    void addMaterials(aiScene& scene, bool textures)
    {
        const size_t count = 1 + (textures ? m_in.textures.size() : 0);
        scene.mNumMaterials = unsigned(count);
        scene.mMaterials = new aiMaterial*[count];
        for (size_t i = 0; i < count; ++i) {
            auto* material = new aiMaterial;
            const aiString name(i == 0 ? std::string("untextured") : "material_" + std::to_string(i - 1));
            material->AddProperty(&name, AI_MATKEY_NAME);
            // Grey for faces without a texture; white for the others, so that a reader which
            // multiplies colour and texture leaves the image as it is.
            const aiColor3D diffuse = i == 0 ? aiColor3D(0.8f, 0.8f, 0.8f) : aiColor3D(1, 1, 1);
            material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
            if (i > 0) {
                // An asterisk and a number is Assimp's way to name an embedded texture by its
                // index in mTextures: material 1 points at "*0".
                const aiString path("*" + std::to_string(i - 1));
                material->AddProperty(&path, AI_MATKEY_TEXTURE_DIFFUSE(0));
            }
            scene.mMaterials[i] = material;
        }
    }

    // Resolves vertices in two steps: the group's entry gives the split vertex, which holds the
    // UV, and sourceVertex gives the model vertex, which holds position, normal and colour. Two
    // split vertices at a seam thus share a position but keep different UVs.
    aiMesh* buildMesh(const SplitMesh& split, const MeshGroup& group, unsigned material) const
    {
        const QvmTriMesh& mesh = m_in.mesh;
        auto* out = new aiMesh;
        out->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        out->mMaterialIndex = material;
        const size_t n = group.vertices.size();
        out->mNumVertices = unsigned(n);
        out->mVertices = new aiVector3D[n];
        if (m_in.hasNormals)
            out->mNormals = new aiVector3D[n];
        if (m_in.hasColors)
            out->mColors[0] = new aiColor4D[n];
        if (m_in.hasUVs) {
            out->mTextureCoords[0] = new aiVector3D[n];
            // Tells Assimp that the third component, set to 0 below, is not part of the
            // coordinate.
            out->mNumUVComponents[0] = 2;
        }
        for (size_t i = 0; i < n; ++i) {
            const int written = group.vertices[i];
            const OpenMesh::VertexHandle v(split.sourceVertex[size_t(written)]);
            const OpenMesh::Vec3f p = exportedVector(mesh.point(v), m_options.yUp);
            out->mVertices[i] = aiVector3D(p[0], p[1], p[2]);
            if (m_in.hasNormals) {
                // Normals take the same yUp turn as the points; otherwise shading would no longer
                // fit the turned surface.
                const OpenMesh::Vec3f nrm = exportedVector(mesh.normal(v), m_options.yUp);
                out->mNormals[i] = aiVector3D(nrm[0], nrm[1], nrm[2]);
            }
            if (m_in.hasColors) {
                const OpenMesh::Vec4uc& c = mesh.color(v);
                // Bytes 0 to 255 become 0 to 1, so 51 is written as 0.2.
                out->mColors[0][i] = aiColor4D(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
            }
            if (m_in.hasUVs)
                out->mTextureCoords[0][i] = aiVector3D(split.uvs[size_t(written)][0], split.uvs[size_t(written)][1], 0);
        }
        out->mNumFaces = unsigned(group.triangles.size());
        out->mFaces = new aiFace[group.triangles.size()];
        for (size_t f = 0; f < group.triangles.size(); ++f) {
            aiFace& face = out->mFaces[f];
            face.mNumIndices = 3;
            // aiFace frees this array in its own destructor, so it has to come from new[] and
            // belong to one face.
            face.mIndices = new unsigned[3];
            std::copy(group.triangles[f].begin(), group.triangles[f].end(), face.mIndices);
        }
        return out;
    }

    // References, not copies: the model and the options have to outlive the builder.
    const ModelData& m_in;
    const WriteOptions& m_options;
};

} // namespace

FbxWriter::FbxWriter(const WriteOptions& options) : m_options(options) {}

bool FbxWriter::write(const ModelData& in, const std::wstring& path, std::string& error) const
{
    // Without faces there would be no groups, and so a scene without a mesh.
    if (in.mesh.n_faces() == 0) {
        error = utf8Path(path) + ": an FBX file needs at least one face";
        return false;
    }
    try {
        auto scene = std::make_unique<aiScene>();
        SceneBuilder builder(in, m_options);
        if (!builder.build(*scene, error)) {
            error = utf8Path(path) + ": " + error;
            return false;
        }
        Assimp::Exporter exporter;
        // The blob belongs to the exporter, which therefore has to stay alive until the bytes are
        // copied out below.
        const aiExportDataBlob* blob = exporter.ExportToBlob(scene.get(), "fbx");
        if (!blob) {
            error = utf8Path(path) + ": the FBX export failed: " + exporter.GetErrorString();
            return false;
        }
        std::string bytes;
        if (!restoreFbxNullRecords(std::string(static_cast<const char*>(blob->data), blob->size), bytes)) {
            error = utf8Path(path) + ": the FBX exporter produced an unreadable node layout";
            return false;
        }
        // The patch replaces the value without changing the length of `bytes`, so the node offsets
        // stored in the file stay right.
        if (!stateFbxUnit(bytes, m_options)) {
            error = utf8Path(path) + ": the FBX exporter wrote no unit setting to state the unit in";
            return false;
        }
        // The frame the OBJ and PLY statements give for the same export.
        const Objects::Vector3<float>& up = m_options.ucsGiven ? m_options.ucsUp : in.ucsUp;
        const Objects::Vector3<float>& front = m_options.ucsGiven ? m_options.ucsFront : in.ucsFront;
        // The settings describe the file's coordinates, so the directions get the same turn as the
        // points.
        const OpenMesh::Vec3f fileUp = exportedVector(OpenMesh::Vec3f(up.x, up.y, up.z), m_options.yUp);
        const OpenMesh::Vec3f fileFront = exportedVector(OpenMesh::Vec3f(front.x, front.y, front.z), m_options.yUp);
        if (!stateFbxAxes(bytes, m_options, Objects::Vector3<float>(fileUp[0], fileUp[1], fileUp[2]),
                          Objects::Vector3<float>(fileFront[0], fileFront[1], fileFront[2]))) {
            error = utf8Path(path) + ": the FBX exporter wrote no axis settings to state the up axis in";
            return false;
        }
        // No prefix is added to the error here; the text is the one writeFileAtomically leaves.
        return writeFileAtomically(path, bytes, error);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it and give
        // the less helpful what() text.
        error = utf8Path(path) + ": not enough memory to write the file";
    } catch (const std::exception& e) {
        error = utf8Path(path) + ": " + e.what();
    }
    return false;
}

} // namespace Mavix::IO::Formats
