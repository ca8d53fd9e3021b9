/*
 * Supplies OBJ's table name, suffix and dialog description; lookups and path matching stay in
 * IConverter.
 */
#include "ConverterObj.h"

#include <common_res/String.h>

namespace Kvl::Services {

ConverterObj::ConverterObj()
    : IConverter(Kvl::Resource::String::FILE_LOADER_OBJ, Kvl::Resource::String::FILE_EXTENSION_OBJ,
                 Kvl::Resource::String::FILE_FORMAT_OBJ_DESC_TEXT)
{}

} // namespace Kvl::Services
