/*
 * Describes QVP projects by table name, suffix and dialog text, leaving path matching to the base.
 */
#include "ConverterQvp.h"

#include <common_res/String.h>

namespace Kvl::Services {

ConverterQvp::ConverterQvp()
    : IConverter(Kvl::Resource::String::FILE_LOADER_QVP, Kvl::Resource::String::FILE_EXTENSION_QVP,
                 Kvl::Resource::String::FILE_FORMAT_QVP_DESC_TEXT)
{}

} // namespace Kvl::Services
