#pragma once

#include <Mavix/IO/ModelData.h>

#include <string>
#include <string_view>

namespace Mavix::IO::FormatsTest {

// The earlier PLY and STL readers, one vertex and one face at a time.
bool referenceReadPly(std::string_view bytes, ModelData& out, std::string& error);
bool referenceReadStl(std::string_view bytes, bool binary, ModelData& out, std::string& error);

} // namespace Mavix::IO::FormatsTest
