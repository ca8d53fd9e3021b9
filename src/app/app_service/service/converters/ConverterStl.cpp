/*
 * Supplies STL's table name, suffixes and dialog description to IConverter, which compares them
 * with paths.
 */
#include "ConverterStl.h"

#include <common_res/String.h>

namespace Kvl::Services {

ConverterStl::ConverterStl()
    : IConverter(Kvl::Resource::String::FILE_LOADER_STL, Kvl::Resource::String::FILE_EXTENSION_STL,
                 Kvl::Resource::String::FILE_FORMAT_STL_DESC_TEXT)
{}

} // namespace Kvl::Services
