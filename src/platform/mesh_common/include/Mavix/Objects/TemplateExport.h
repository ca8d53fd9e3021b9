#pragma once

#include <mvx_mesh_common_export.h>

// Explicit instantiations of the maths templates live in the library. Windows
// needs them marked for export and import; elsewhere the templates carry the
// default visibility already, and GCC refuses attributes on them.
#if defined(_WIN32)
#define MVX_MESH_COMMON_TEMPLATE_EXPORT MVX_MESH_COMMON_EXPORT
#else
#define MVX_MESH_COMMON_TEMPLATE_EXPORT
#endif
