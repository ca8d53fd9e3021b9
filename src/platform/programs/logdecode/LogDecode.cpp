#include "LogDecode.h"

#include <Validater.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Kvl::LogDecode {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

Result Failure(EExitCode code, const std::string& message)
{
    return Result{code, message};
}

// Reads the whole file, refusing sizes beyond the limit before allocating.
Result ReadWholeFile(const std::string& path, std::vector<char>& bytes)
{
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return Failure(eUnreadable, "cannot open " + Quoted(path) + ": " + std::strerror(errno));
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return Failure(eUnreadable, "cannot read " + Quoted(path) + ": not a regular file");
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return Failure(eUnreadable, "cannot read " + Quoted(path) + ": not a regular file");
    if (static_cast<unsigned long long>(size) > MAX_LOG_BYTES)
        return Failure(eUnreadable, "cannot read " + Quoted(path) + ": larger than 1 GiB");
    bytes.resize(static_cast<size_t>(size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return Failure(eUnreadable, "cannot read " + Quoted(path) + ": " + std::strerror(errno));
    return Result{};
}

Result WriteAll(std::FILE* file, const std::string& name, const char* data, size_t size)
{
    if ((size > 0 && std::fwrite(data, 1, size, file) != size) || std::fflush(file) != 0)
        return Failure(eUnreadable, "cannot write " + name + ": " + std::strerror(errno));
    return Result{};
}

} // namespace

Result DecodeLogFile(const std::string& inputPath, const std::string& outputPath)
{
    std::vector<char> bytes;
    Result read = ReadWholeFile(inputPath, bytes);
    if (read.code != eSuccess)
        return read;

    if (!Validater::isEncodedLog(bytes.data(), bytes.size()))
        return Failure(eMarkerMissing, Quoted(inputPath) + " is not a whole encoded log: its end marker is missing");
    Validater::dec(bytes.data(), bytes.size());
    const size_t textSize = bytes.size() - std::strlen(Validater::chaos_string());

    if (outputPath.empty())
        return WriteAll(stdout, "the standard output", bytes.data(), textSize);
    FilePtr out(std::fopen(outputPath.c_str(), "wb"));
    if (!out)
        return Failure(eUnreadable, "cannot create " + Quoted(outputPath) + ": " + std::strerror(errno));
    Result written = WriteAll(out.get(), Quoted(outputPath), bytes.data(), textSize);
    if (std::fclose(out.release()) != 0 && written.code == eSuccess)
        return Failure(eUnreadable, "cannot write " + Quoted(outputPath) + ": " + std::strerror(errno));
    return written;
}

} // namespace Kvl::LogDecode
