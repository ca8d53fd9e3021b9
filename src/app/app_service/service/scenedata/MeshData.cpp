/*
 * Stores three independent path strings behind plain getters and setters. The getters return
 * references into the object, so a caller that outlives it must copy.
 */
#include "MeshData.h"

namespace Kvl::Data {

MeshData::MeshData() = default;

MeshData::~MeshData() = default;

const QString& MeshData::GetPath() const
{
    return path;
}

const QString& MeshData::GetPath2() const
{
    return path2;
}

const QString& MeshData::GetPath3() const
{
    return path3;
}

void MeshData::SetPath(const QString& value)
{
    path = value;
}

void MeshData::SetPath2(const QString& value)
{
    path2 = value;
}

void MeshData::SetPath3(const QString& value)
{
    path3 = value;
}

} // namespace Kvl::Data
