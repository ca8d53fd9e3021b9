/*
 * Adapts an open QIODevice to the callback table that minizip calls for its file access. The
 * device pointer travels as the opaque value, comes back from the open callback as the stream, and
 * is cast back to a QIODevice in the read, write, tell and seek callbacks.
 */
#include "zip/ZipDeviceIo.h"

#include <QIODevice>

#include <limits>

namespace Mavix::IO {
namespace {

voidpf ZCALLBACK OpenDevice(voidpf opaque, const void* /*filename*/, int /*mode*/)
{
    return opaque;
}

uLong ZCALLBACK ReadDevice(voidpf /*opaque*/, voidpf stream, void* buf, uLong size)
{
    const qint64 got = static_cast<QIODevice*>(stream)->read(static_cast<char*>(buf), qint64(size));
    // QIODevice reports an error as -1; cast to the unsigned return type that would be a huge
    // count, so it becomes 0 bytes read.
    return got < 0 ? 0 : uLong(got);
}

uLong ZCALLBACK WriteDevice(voidpf /*opaque*/, voidpf stream, const void* buf, uLong size)
{
    const qint64 put = static_cast<QIODevice*>(stream)->write(static_cast<const char*>(buf), qint64(size));
    return put < 0 ? 0 : uLong(put);
}

ZPOS64_T ZCALLBACK TellDevice(voidpf /*opaque*/, voidpf stream)
{
    return ZPOS64_T(static_cast<QIODevice*>(stream)->pos());
}

long ZCALLBACK SeekDevice(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* device = static_cast<QIODevice*>(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = device->size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // The offset is unsigned and the sum must fit qint64, so the room left above base is tested
    // before adding; adding first could overflow.
    if (offset > ZPOS64_T(std::numeric_limits<qint64>::max() - base))
        return -1;
    return device->seek(base + qint64(offset)) ? 0 : -1;
}

int ZCALLBACK CloseDevice(voidpf /*opaque*/, voidpf /*stream*/)
{
    return 0;
}

int ZCALLBACK DeviceError(voidpf /*opaque*/, voidpf /*stream*/)
{
    return 0;
}

} // namespace

zlib_filefunc64_def ZipDeviceFileFunctions(QIODevice* device)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = &OpenDevice;
    functions.zread_file = &ReadDevice;
    functions.zwrite_file = &WriteDevice;
    functions.ztell64_file = &TellDevice;
    functions.zseek64_file = &SeekDevice;
    functions.zclose_file = &CloseDevice;
    functions.zerror_file = &DeviceError;
    functions.opaque = device;
    return functions;
}

} // namespace Mavix::IO
