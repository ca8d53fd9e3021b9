#pragma once

#include <cstdint>

// Entry names and limits of the mesh package (version 2.0) and of its 1.x
// predecessor, shared by the reader, the writer, the check and the repair.
namespace Mavix::IO::Package {

inline constexpr const char* kManifest = "manifest.json";
inline constexpr const char* kPositions = "mesh/positions.f32";
inline constexpr const char* kNormals = "mesh/normals.f32";
inline constexpr const char* kColors = "mesh/colors.u8";
inline constexpr const char* kFaces = "mesh/faces.u32";
inline constexpr const char* kUVs = "mesh/uvs.f32";
inline constexpr const char* kFaceTextures = "mesh/facetex.i16";
// Per corner the corner across its edge, kept so that an open need not search
// for the faces' neighbours (0xffffffff on the boundary); packages without it
// rebuild that from the faces.
inline constexpr const char* kTwins = "mesh/twins.u32";
inline constexpr const char* kTexturePrefix = "textures/";
inline constexpr const char* kCameras = "cameras.pxi";
inline constexpr const char* kThumbnail = "thumbnail.png";

inline constexpr const char* kLegacyManifest = "manifest.xml";
inline constexpr const char* kLegacyMesh = "mesh.ply";

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 0;

// Bytes per element of each array entry.
inline constexpr uint64_t kPositionBytes = 12;
inline constexpr uint64_t kNormalBytes = 12;
inline constexpr uint64_t kColorBytes = 4;
inline constexpr uint64_t kFaceBytes = 12;
inline constexpr uint64_t kUVBytes = 24;
inline constexpr uint64_t kFaceTextureBytes = 2;
inline constexpr uint64_t kTwinBytes = 12;

// OpenMesh handles are int: three halfedges per face must stay addressable.
inline constexpr uint64_t kMaxFaces = uint64_t(1) << 31;
inline constexpr uint64_t kMaxVertices = uint64_t(1) << 31;
// Texture indices are int16 in the file.
inline constexpr uint64_t kMaxTextures = 32767;
// Everything that is not a geometry array is read whole into memory.
inline constexpr uint64_t kMaxManifestBytes = uint64_t(64) << 20;
inline constexpr uint64_t kMaxSmallEntryBytes = uint64_t(1) << 30;
// The default for all of them together in one package.
inline constexpr uint64_t kDefaultDecodedBudgetBytes = uint64_t(4) << 30;

} // namespace Mavix::IO::Package
