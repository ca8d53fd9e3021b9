#pragma once

#include <Mavix/IO/Formats.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Mavix::IO::Formats {

// Material library of an OBJ file: the diffuse map of each material, loaded
// into the model's textures. A missing library or image is a warning, not a
// failure: the geometry is still good.
class MtlReader {
public:
    MtlReader(ModelData& model, std::vector<std::wstring> searchFolders);

    // Reads the library named in an "mtllib" line.
    void readLibrary(const std::string& reference);
    // The texture index of a material, -1 for none or an unknown name.
    int textureIndexOf(std::string_view material) const;
    bool knows(std::string_view material) const;

private:
    void parse(std::string_view text, const std::string& libraryName);
    int textureFor(const std::string& mapReference, const std::string& libraryName);

    ModelData& m_model;
    std::vector<std::wstring> m_folders;
    std::map<std::string, int, std::less<>> m_materials;
    std::map<std::wstring, int> m_texturesByPath;
};

} // namespace Mavix::IO::Formats
