/*
 * Supplies FBX's table name, suffix and dialog description to IConverter, whose shared code
 * matches paths.
 */
#include "ConverterFbx.h"

#include <common_res/String.h>

namespace Kvl::Services {

ConverterFbx::ConverterFbx()
    : IConverter(Kvl::Resource::String::FILE_LOADER_FBX, Kvl::Resource::String::FILE_EXTENSION_FBX,
                 Kvl::Resource::String::FILE_FORMAT_FBX_DESC_TEXT)
{}

} // namespace Kvl::Services
