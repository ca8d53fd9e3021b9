#pragma once

#include <minizip/ioapi.h>

class QIODevice;

namespace Mavix::IO {

// minizip's file functions on an already open QIODevice, so that every file
// access of the package code goes through Qt (wide paths, QSaveFile's atomic
// replace). The device stays owned by the caller; minizip's "close" is a no-op.
zlib_filefunc64_def ZipDeviceFileFunctions(QIODevice* device);

} // namespace Mavix::IO
