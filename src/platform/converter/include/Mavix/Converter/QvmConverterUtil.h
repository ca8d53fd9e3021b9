#pragma once

#include <QvmConverterUtil.h>

namespace Mavix::Converter {
using ::QvmConverterUtil;
} // namespace Mavix::Converter
