#pragma once

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>

#include <string>

namespace Mavix::IO::Formats {

// The lines that state a model's frame at the top of a PLY or OBJ file, each
// begun with `lead` ("comment " or "# "): the UCS up and front in the file's
// coordinates (turned with the geometry when yUp is set), so that the file
// reads back in the frame it was written in. Empty for a UCS that is no frame.
// The UCS is the options' when they give one, else the model's.
std::string frameStatement(const ModelData& in, const WriteOptions& options, const char* lead);

} // namespace Mavix::IO::Formats
