#pragma once

#include <Mavix/IO/Formats.h>

#include <string>

namespace Mavix::IO::Formats {

// Object File Format, ASCII, with normals, colours and texture coordinates
// (per vertex, split at seams) when the model has them.
class OffWriter {
public:
    explicit OffWriter(const WriteOptions& options);

    bool write(const ModelData& in, const std::wstring& path, std::string& error) const;

private:
    WriteOptions m_options;
};

} // namespace Mavix::IO::Formats
