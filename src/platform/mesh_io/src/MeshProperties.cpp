#include <Mavix/IO/ModelData.h>

// The one instantiation of the mesh's vector properties (see ModelData.h).
template class OpenMesh::PropertyT<OpenMesh::Vec2f>;
template class OpenMesh::PropertyT<OpenMesh::Vec3f>;
template class OpenMesh::PropertyT<OpenMesh::Vec3uc>;
template class OpenMesh::PropertyT<OpenMesh::Vec4uc>;
