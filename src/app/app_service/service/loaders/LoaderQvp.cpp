/*
 * Passes the name, extension and description of the format to the base loader. LoadFile never
 * opens the path: it logs the refusal, signals eLoadFailed and returns an empty pointer.
 */
#include "LoaderQvp.h"

#include <app_service/service/reporting/AppServiceLog.h>
#include <common_res/String.h>

namespace Kvl::Services {

LoaderQvp::LoaderQvp()
    : Loader(Resource::String::FILE_LOADER_QVP, Resource::String::FILE_EXTENSION_QVP,
             Resource::String::FILE_FORMAT_QVP_DESC_TEXT)
{}

std::shared_ptr<Kvl::Data::ISceneData> LoaderQvp::LoadFile(const QString& path)
{
    AppServiceLog(Mavix::Core::eLogError,
                  QStringLiteral("Cannot load '%1': Method not implemented for this operating system.").arg(path));
    emit LoadCompleted(eLoadFailed, {});
    return {};
}

} // namespace Kvl::Services
