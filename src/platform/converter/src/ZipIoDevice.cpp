/*
 * Lets minizip read and write archives through a QIODevice that its caller has already opened. The
 * device pointer goes in where minizip expects a file name, openDevice hands it back as the
 * stream, and the other callbacks that use the stream turn it back into a device through deviceOf.
 * The device stays owned by the caller, so it must outlive the archive handle.
 */
#include "ZipIoDevice.h"

#include <QFileDevice>
#include <QIODevice>

#include <cstdio>

namespace Mavix::Converter {
namespace {

QIODevice* deviceOf(voidpf stream)
{
    return static_cast<QIODevice*>(stream);
}

voidpf ZCALLBACK openDevice(voidpf, const void* handle, int)
{
    // The caller opened the device in the mode it needs; minizip only borrows it.
    return const_cast<void*>(handle);
}

uLong ZCALLBACK readDevice(voidpf, voidpf stream, void* buffer, uLong size)
{
    const qint64 got = deviceOf(stream)->read(static_cast<char*>(buffer), qint64(size));
    // uLong is unsigned, so a -1 from the device would otherwise look like a huge byte count.
    return got < 0 ? 0 : uLong(got);
}

uLong ZCALLBACK writeDevice(voidpf, voidpf stream, const void* buffer, uLong size)
{
    const qint64 written = deviceOf(stream)->write(static_cast<const char*>(buffer), qint64(size));
    return written < 0 ? 0 : uLong(written);
}

ZPOS64_T ZCALLBACK tellDevice(voidpf, voidpf stream)
{
    return ZPOS64_T(deviceOf(stream)->pos());
}

long ZCALLBACK seekDevice(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    QIODevice* device = deviceOf(stream);
    qint64 position = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: position = qint64(offset); break;
    // Relative origins become absolute because QIODevice seeks only from the start: at position
    // 100, an offset of 20 seeks to 120.
    case ZLIB_FILEFUNC_SEEK_CUR: position = device->pos() + qint64(offset); break;
    case ZLIB_FILEFUNC_SEEK_END: position = device->size() + qint64(offset); break;
    default: return -1;
    }
    return device->seek(position) ? 0 : -1;
}

int ZCALLBACK closeDevice(voidpf, voidpf)
{
    return 0;   // the owner closes (or commits) the device
}

int ZCALLBACK deviceError(voidpf, voidpf stream)
{
    const auto* file = qobject_cast<QFileDevice*>(deviceOf(stream));
    // A device that is not a QFileDevice has no error state to query here and reports 0.
    return file && file->error() != QFileDevice::NoError ? 1 : 0;
}

} // namespace

zlib_filefunc64_def zipIoDeviceFunctions()
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openDevice;
    functions.zread_file = readDevice;
    functions.zwrite_file = writeDevice;
    functions.ztell64_file = tellDevice;
    functions.zseek64_file = seekDevice;
    functions.zclose_file = closeDevice;
    functions.zerror_file = deviceError;
    functions.opaque = nullptr;
    return functions;
}

const void* zipIoDeviceHandle(QIODevice* device)
{
    return device;
}

} // namespace Mavix::Converter
