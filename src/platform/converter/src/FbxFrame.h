#pragma once

#include "ConversionFrame.h"

#include <string>

namespace Mavix::Converter {

// The unit scale and up axis an FBX file's global settings state. Fields the
// file does not give stay empty.
SourceFrame readFbxFrame(const std::wstring& path);

} // namespace Mavix::Converter
