#include "PhotoToMeshTask.h"

#include <common_res/String.h>
#include <common_util/File.h>

namespace Kvl::Services {

const QString PhotoToMeshTask::GetMeshFilename(const QString& name)
{
    return Utilities::File::SetFileExt(name, Resource::String::FILE_EXTENSION_QVM);
}

} // namespace Kvl::Services
