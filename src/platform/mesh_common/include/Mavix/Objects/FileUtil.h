#pragma once

#include <mvx_mesh_common_export.h>

#include <string>

namespace Mavix::Objects::FileUtil {

// Joins with exactly one '/'; an absolute name is returned unchanged.
MVX_MESH_COMMON_EXPORT std::wstring Combine(const std::wstring& folder, const std::wstring& name);

// Replaces what follows the last '.' of the file name, or appends the
// extension when there is none; ext may come with or without its '.'.
MVX_MESH_COMMON_EXPORT std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& ext);

} // namespace Mavix::Objects::FileUtil
