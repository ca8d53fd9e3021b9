/*
 * Supplies PLY's table name, suffix and dialog description, which IConverter stores and matches
 * paths against.
 */
#include "ConverterPly.h"

#include <common_res/String.h>

namespace Kvl::Services {

ConverterPly::ConverterPly()
    : IConverter(Kvl::Resource::String::FILE_LOADER_PLY, Kvl::Resource::String::FILE_EXTENSION_PLY,
                 Kvl::Resource::String::FILE_FORMAT_PLY_DESC_TEXT)
{}

} // namespace Kvl::Services
