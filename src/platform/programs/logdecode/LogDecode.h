#pragma once

#include <string>

namespace Kvl::LogDecode {

// The program's exit codes.
enum EExitCode { eSuccess = 0, eUsage = 1, eUnreadable = 2, eMarkerMissing = 3 };

// Logs bigger than this are refused rather than read into memory.
constexpr unsigned long long MAX_LOG_BYTES = 1ull << 30;

struct Result {
    EExitCode code = eSuccess;
    std::string message; // for stderr; empty on success
};

// Decodes the encoded log at `inputPath` and writes its text, without the end
// marker, to `outputPath`, or to stdout when `outputPath` is empty. Nothing is
// written when the log cannot be read or its marker is missing.
Result DecodeLogFile(const std::string& inputPath, const std::string& outputPath);

} // namespace Kvl::LogDecode
