/*
 * Reads an FBX file from memory in stages: the signature picks the binary or the text check, bytes
 * that pass go to the Assimp importer, and the resulting scene is merged into one ModelData. The
 * merge first checks the counts and coordinates of the whole scene, then adds mesh after mesh.
 * Vertices, material textures and texture references are looked up in maps that last for the whole
 * scene, so meshes share them. The scene belongs to the importer, so the merge has to finish while
 * that object lives.
 */
#include "formats/FbxReader.h"

#include "formats/FbxBinaryLayout.h"
#include "formats/FbxTextLayout.h"
#include "formats/FormatSupport.h"
#include "formats/MeshBuilder.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QBuffer>
#include <QImage>

#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

namespace Mavix::IO::Formats {

namespace {

constexpr char kBinarySignature[] = "Kaydara FBX Binary";

// Only FBX may reach the importer: Assimp would otherwise pick whichever of
// its many readers claims the bytes.
bool looksLikeFbx(std::string_view bytes)
{
    // sizeof counts the closing zero, hence the minus one. On input shorter than the signature
    // substr returns what there is and the comparison fails.
    if (bytes.substr(0, sizeof kBinarySignature - 1) == kBinarySignature)
        return true;
    const std::string_view head = bytes.substr(0, 4096);
    return head.find("FBXHeaderExtension") != std::string_view::npos || head.find("; FBX ") != std::string_view::npos;
}

// Vertices are shared when position, normal and colour agree bit for bit;
// texture coordinates live on the corners, so seams need no split vertices.
struct VertexKey {
    // x, y, z of the position, then of the normal. Six floats and one uint32_t leave no padding,
    // which memcmp and the hash need: both read the raw bytes of the whole struct.
    float values[6];
    uint32_t color;
    bool operator==(const VertexKey& other) const { return std::memcmp(this, &other, sizeof(VertexKey)) == 0; }
};

struct VertexKeyHash {
    size_t operator()(const VertexKey& key) const
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof(VertexKey); ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return size_t(h);
    }
};

unsigned char colorByte(float value)
{
    // Written as a negation so that NaN, which compares false, also gives 0. Other values round to
    // the nearest step: 0.5 gives 127.5 + 0.5 = 128.
    if (!(value > 0.0f))
        return 0;
    return value >= 1.0f ? 255 : static_cast<unsigned char>(value * 255.0f + 0.5f);
}

class FbxSceneReader {
public:
    FbxSceneReader(const aiScene& scene, ModelData& out, std::vector<std::wstring> folders, const std::string& fileName)
        : m_scene(scene), m_out(out), m_builder(out), m_folders(std::move(folders)), m_fileName(fileName)
    {}

    bool read(std::string& error)
    {
        // Summed in 64 bits, since the sum of several 32-bit counts could wrap and slip under the
        // limits below.
        uint64_t faces = 0, vertices = 0;
        for (unsigned m = 0; m < m_scene.mNumMeshes; ++m) {
            faces += m_scene.mMeshes[m]->mNumFaces;
            vertices += m_scene.mMeshes[m]->mNumVertices;
        }
        if (faces > kMaxFaces || vertices > uint64_t(std::numeric_limits<int>::max())) {
            error = m_fileName + ": more than 2^31 faces or vertices";
            return false;
        }
        // All meshes are checked before the first is added, so a refused coordinate leaves the
        // output untouched.
        for (unsigned m = 0; m < m_scene.mNumMeshes; ++m) {
            if (!checkFinite(*m_scene.mMeshes[m], m, error))
                return false;
        }
        // Which attributes the scene has is known only mesh by mesh: all are
        // kept while reading, the absent ones dropped at the end.
        m_out.mesh.request_vertex_normals();
        m_out.mesh.request_vertex_colors();
        m_out.mesh.request_halfedge_texcoords2D();
        m_out.mesh.request_face_texture_index();
        // The arguments are vertices, edges and faces. A closed triangle mesh has 3/2 edges per
        // face: 12 faces have 18 edges, and 21 are reserved.
        m_out.mesh.reserve(size_t(vertices), size_t(faces * 3 / 2 + 3), size_t(faces));
        for (unsigned m = 0; m < m_scene.mNumMeshes; ++m)
            addMesh(*m_scene.mMeshes[m]);
        MatchAttributeStorage(m_out);
        // Vertices without a triangle count too, so a scene of mere points or lines passes with
        // vertices and no faces.
        if (m_out.mesh.n_vertices() == 0) {
            error = m_fileName + ": the scene holds no mesh";
            return false;
        }
        m_builder.reportRepairs(m_fileName);
        return true;
    }

private:
    // Placed in world coordinates, a finite file can still overflow.
    bool checkFinite(const aiMesh& mesh, unsigned meshIndex, std::string& error) const
    {
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            const aiVector3D& p = mesh.mVertices[v];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                error = m_fileName + ": mesh " + std::to_string(meshIndex) + " \"" + mesh.mName.C_Str() + "\", vertex "
                        + std::to_string(v) + ": a coordinate is not finite";
                return false;
            }
        }
        return true;
    }

    void addMesh(const aiMesh& mesh)
    {
        const bool normals = mesh.HasNormals();
        const bool colors = mesh.HasVertexColors(0);
        const bool uvs = mesh.HasTextureCoords(0);
        // One mesh with an attribute is enough to set it for the whole model; vertices of meshes
        // without it then carry a zero normal or opaque white.
        m_out.hasNormals = m_out.hasNormals || normals;
        m_out.hasColors = m_out.hasColors || colors;
        m_out.hasUVs = m_out.hasUVs || uvs;
        const int texture = textureOfMaterial(mesh.mMaterialIndex);
        std::vector<int> vertexIndex(mesh.mNumVertices);
        for (unsigned v = 0; v < mesh.mNumVertices; ++v)
            vertexIndex[v] = vertexFor(mesh, v, normals, colors);
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3)
                continue; // points and lines
            std::array<int, 3> corners{};
            OpenMesh::Vec2f cornerUVs[3];
            bool valid = true;
            for (int c = 0; c < 3; ++c) {
                const unsigned index = face.mIndices[c];
                if (index >= mesh.mNumVertices) {
                    valid = false;
                    break;
                }
                corners[size_t(c)] = vertexIndex[index];
                if (uvs)
                    cornerUVs[c] = OpenMesh::Vec2f(mesh.mTextureCoords[0][index].x, mesh.mTextureCoords[0][index].y);
            }
            if (valid)
                m_builder.addTriangle(corners, uvs ? cornerUVs : nullptr, texture);
        }
    }

    // Returns the index of a vertex with the same key, or adds one. m_vertices outlasts a single
    // mesh, so vertices are shared across mesh borders too. A mesh without normals puts the zero
    // vector in the key, so its vertices stay apart from those that have a real normal.
    int vertexFor(const aiMesh& mesh, unsigned v, bool normals, bool colors)
    {
        const aiVector3D& p = mesh.mVertices[v];
        const aiVector3D n = normals ? mesh.mNormals[v] : aiVector3D(0, 0, 0);
        OpenMesh::Vec4uc color(255, 255, 255, 255);
        if (colors) {
            const aiColor4D& c = mesh.mColors[0][v];
            color = OpenMesh::Vec4uc(colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a));
        }
        VertexKey key{};
        const float values[6] = {p.x, p.y, p.z, n.x, n.y, n.z};
        // Negative zero equals zero but differs in its sign bit; it is replaced so that the
        // bytewise comparison treats both alike.
        for (int i = 0; i < 6; ++i)
            key.values[i] = values[i] == 0.0f ? 0.0f : values[i];
        std::memcpy(&key.color, color.data(), 4);
        const auto found = m_vertices.find(key);
        if (found != m_vertices.end())
            return found->second;
        const OpenMesh::VertexHandle handle = m_builder.addVertex(OpenMesh::Vec3f(p.x, p.y, p.z));
        m_out.mesh.set_normal(handle, OpenMesh::Vec3f(n.x, n.y, n.z));
        m_out.mesh.set_color(handle, color);
        m_vertices.emplace(key, handle.idx());
        return handle.idx();
    }

    // Gives the index of the material's first diffuse texture, or -1 when it has none or it could
    // not be loaded. The -1 is remembered as well.
    int textureOfMaterial(unsigned materialIndex)
    {
        if (materialIndex >= m_scene.mNumMaterials)
            return -1;
        const auto known = m_materialTextures.find(materialIndex);
        if (known != m_materialTextures.end())
            return known->second;
        int index = -1;
        aiString reference;
        if (m_scene.mMaterials[materialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &reference) == aiReturn_SUCCESS)
            index = textureNamed(reference.C_Str());
        m_materialTextures.emplace(materialIndex, index);
        return index;
    }

    // Loads a texture at most once per reference string, so materials naming the same one share an
    // index. Failures are stored as -1: the warning is logged once and the file is not searched
    // for again. A missing texture does not make the whole read fail.
    int textureNamed(const std::string& reference)
    {
        const auto known = m_texturesByReference.find(reference);
        if (known != m_texturesByReference.end())
            return known->second;
        Texture texture;
        std::string error;
        bool loaded = false;
        if (const aiTexture* embedded = m_scene.GetEmbeddedTexture(reference.c_str())) {
            loaded = embeddedTexture(*embedded, reference, texture, error);
        } else {
            const std::wstring path = findReferencedFile(reference, m_folders);
            if (path.empty())
                error = "texture \"" + reference + "\" not found";
            else
                loaded = loadTextureFile(path, texture, error);
        }
        int index = -1;
        if (loaded) {
            index = int(m_out.textures.size());
            m_out.textures.push_back(std::move(texture));
        } else {
            logWarning(m_fileName + ": " + error);
        }
        m_texturesByReference.emplace(reference, index);
        return index;
    }

    // Assimp stores an embedded texture in two forms: with height 0, pcData is a compressed image
    // file of mWidth bytes, otherwise it is mWidth times mHeight texels. Texels are encoded as PNG
    // so that both forms end in textureFromBytes.
    static bool embeddedTexture(const aiTexture& embedded, const std::string& reference, Texture& texture,
                                std::string& error)
    {
        std::string name = embedded.mFilename.length ? std::string(embedded.mFilename.C_Str()) : reference;
        const size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        // A reference such as "*0" is an index and no file name; with the format hint "jpg" it
        // becomes "embedded.jpg".
        if (name.empty() || name[0] == '*')
            name = "embedded." + std::string(embedded.achFormatHint[0] ? embedded.achFormatHint : "png");
        if (embedded.mHeight == 0) {
            if (!embedded.pcData || embedded.mWidth > unsigned(std::numeric_limits<int>::max())) {
                error = "embedded texture \"" + name + "\" is empty";
                return false;
            }
            return textureFromBytes(QByteArray(reinterpret_cast<const char*>(embedded.pcData), int(embedded.mWidth)),
                                    name, texture, error);
        }
        // The limit also keeps y * mWidth + x within 32 bits: at 65536 by 65536 the last index is
        // 65535 * 65536 + 65535 = 2^32 - 1.
        if (!embedded.pcData || embedded.mWidth > 65536 || embedded.mHeight > 65536) {
            error = "embedded texture \"" + name + "\" has no usable pixels";
            return false;
        }
        QImage image(int(embedded.mWidth), int(embedded.mHeight), QImage::Format_ARGB32);
        for (unsigned y = 0; y < embedded.mHeight; ++y)
            for (unsigned x = 0; x < embedded.mWidth; ++x) {
                const aiTexel& t = embedded.pcData[y * embedded.mWidth + x];
                image.setPixel(int(x), int(y), qRgba(t.r, t.g, t.b, t.a));
            }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return textureFromBytes(png, name, texture, error);
    }

    const aiScene& m_scene;
    ModelData& m_out;
    MeshBuilder m_builder;
    std::vector<std::wstring> m_folders;
    const std::string m_fileName;
    std::unordered_map<VertexKey, int, VertexKeyHash> m_vertices;
    std::map<unsigned, int> m_materialTextures;
    std::map<std::string, int> m_texturesByReference;
};

} // namespace

FbxReader::FbxReader(const ReadOptions& options) : m_options(options) {}

bool FbxReader::read(std::string_view bytes, const std::wstring& path, ModelData& out, std::string& error) const
{
    const std::string fileName = utf8Path(path);
    if (!looksLikeFbx(bytes)) {
        error = fileName + ": not an FBX file (neither the binary signature nor an FBX text header)";
        return false;
    }
    const bool binary = bytes.substr(0, sizeof kBinarySignature - 1) == kBinarySignature;
    if (!(binary ? checkFbxBinaryLayout(bytes, error) : checkFbxTextLayout(bytes, error))) {
        error = fileName + ": " + error;
        return false;
    }
    try {
        Assimp::Importer importer;
        // PreTransformVertices bakes the node transforms into the vertices, which is why the
        // reader can walk mMeshes and ignore the node tree. After Triangulate, only points, lines
        // and triangles are left.
        const unsigned flags = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_PreTransformVertices
                               | aiProcess_ValidateDataStructure;
        const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), flags, "fbx");
        if (!scene) {
            error = fileName + ": " + importer.GetErrorString();
            return false;
        }
        // The scene is owned by the importer and dies with it, so the reader does all its work
        // inside this block. The texture search folder is listed before the file's own.
        FbxSceneReader reader(*scene, out, {m_options.textureSearchFolder, folderOf(path)}, fileName);
        return reader.read(error);
    } catch (const std::bad_alloc&) {
        error = fileName + ": not enough memory to read the file";
    } catch (const std::exception& e) {
        error = fileName + ": " + e.what();
    } catch (...) {
        error = fileName + ": the FBX importer failed";
    }
    return false;
}

} // namespace Mavix::IO::Formats
