#pragma once

#include <Mavix/IO/Formats.h>

#include <string>
#include <string_view>

namespace Mavix::IO::Formats {

// FBX through Assimp: every mesh of the scene in world coordinates, merged
// into one, with normals, colours, the first texture coordinate set (per
// corner) and each material's diffuse texture, embedded or external.
class FbxReader {
public:
    explicit FbxReader(const ReadOptions& options);

    bool read(std::string_view bytes, const std::wstring& path, ModelData& out, std::string& error) const;

private:
    ReadOptions m_options;
};

} // namespace Mavix::IO::Formats
