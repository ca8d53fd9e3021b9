#pragma once

#include <Mavix/IO/Formats.h>

#include <string>

namespace Mavix::IO::Formats {

// Binary FBX through Assimp: one mesh per texture, texture coordinates per
// vertex (vertices split at seams), the textures embedded as PNG.
class FbxWriter {
public:
    explicit FbxWriter(const WriteOptions& options);

    bool write(const ModelData& in, const std::wstring& path, std::string& error) const;

private:
    WriteOptions m_options;
};

} // namespace Mavix::IO::Formats
