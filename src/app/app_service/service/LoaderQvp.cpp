/*
 * Announces the QVP format to the loader base class but refuses every file: the reason is logged,
 * listeners get eLoadFailed, and the caller gets a null scene.
 */
#include "LoaderQvp.h"

#include <common_res/String.h>

#include <Mavix/Core/ILogger.h>
#include <Mavix/Core/Kernel.h>

namespace Kvl::Services {

LoaderQvp::LoaderQvp()
    : Loader(Resource::String::FILE_LOADER_QVP, Resource::String::FILE_EXTENSION_QVP,
             Resource::String::FILE_FORMAT_QVP_DESC_TEXT)
{
}

std::shared_ptr<Kvl::Data::ISceneData> LoaderQvp::LoadFile(const QString& path)
{
    // The temporary wide string lives until the whole call ends, so its pointer stays valid inside
    // Log.
    Mavix::Core::Kernel::Instance().Logger()->Log(Mavix::Core::eLogError, L"Cannot load '%s': %s",
                                                  path.toStdWString().c_str(),
                                                  L"Method not implemented for this operating system.");
    emit LoadCompleted(eLoadFailed, {});
    return {};
}

} // namespace Kvl::Services
