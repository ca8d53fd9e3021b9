#pragma once

#include <string>
#include <vector>

namespace Kvl::Cmd {

// Scripts bigger than this are refused rather than read into memory.
constexpr unsigned long long MAX_SCRIPT_BYTES = 16ull << 20;

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// values beyond U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// Each byte as the Latin-1 character of that value, written in UTF-8.
std::string Latin1ToUtf8(const std::string& bytes);

// The script's text in UTF-8: the bytes as they are when they are UTF-8 (a
// byte-order mark removed), else read as Latin-1.
std::string DecodeScript(const std::string& bytes);

// The lines of the text, without their "\n" or "\r\n" ends.
std::vector<std::string> SplitLines(const std::string& text);

// Reads the whole script file; false with a reason when it cannot be read.
bool ReadScriptFile(const std::string& path, std::string& bytes, std::string& reason);

} // namespace Kvl::Cmd
