#pragma once

#include <Mavix/IO/Formats.h>

#include <string>

namespace Mavix::IO::FormatsTest {

// The bytes the earlier writers made, one value at a time: a binary or ASCII
// PLY, a binary or ASCII STL, and an OBJ's text (with "mtllib mtlName" when
// mtlName is not empty).
std::string referencePly(const ModelData& in, const Formats::WriteOptions& options);
std::string referenceStl(const ModelData& in, const Formats::WriteOptions& options);
std::string referenceObj(const ModelData& in, const Formats::WriteOptions& options, const std::string& mtlName);

} // namespace Mavix::IO::FormatsTest
