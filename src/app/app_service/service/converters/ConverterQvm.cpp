/*
 * Describes QVM packages by table name, suffix and dialog text, using the base class's path
 * matching.
 */
#include "ConverterQvm.h"

#include <common_res/String.h>

namespace Kvl::Services {

ConverterQvm::ConverterQvm()
    : IConverter(Kvl::Resource::String::FILE_LOADER_QVM, Kvl::Resource::String::FILE_EXTENSION_QVM,
                 Kvl::Resource::String::FILE_FORMAT_QVM_DESC_TEXT)
{}

} // namespace Kvl::Services
