/*
 * Supplies OFF's table name, suffix and dialog description to the base class, adding no behaviour.
 */
#include "ConverterOff.h"

#include <common_res/String.h>

namespace Kvl::Services {

ConverterOff::ConverterOff()
    : IConverter(Kvl::Resource::String::FILE_LOADER_OFF, Kvl::Resource::String::FILE_EXTENSION_OFF,
                 Kvl::Resource::String::FILE_FORMAT_OFF_DESC_TEXT)
{}

} // namespace Kvl::Services
