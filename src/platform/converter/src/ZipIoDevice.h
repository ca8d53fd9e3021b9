#pragma once

#include <ioapi.h>

class QIODevice;

namespace Mavix::Converter {

// minizip file functions over an already open QIODevice, so archives can be
// written through QSaveFile (atomic replace) and read through QFile (any path
// Qt understands). The device pointer is passed to minizip in place of a file name.
zlib_filefunc64_def zipIoDeviceFunctions();
const void* zipIoDeviceHandle(QIODevice* device);

} // namespace Mavix::Converter
