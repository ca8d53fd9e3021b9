#pragma once

#include <mvx_mesh_common_export.h>

#include <Mavix/Core/EQvmStatus.h>

#include <cstdint>
#include <string>

namespace Mavix::Objects::Util {

// File name of the running program without its extension (L"kelvra");
// empty when the OS cannot tell the program's path.
MVX_MESH_COMMON_EXPORT std::wstring GetCurrentProcessName();

struct VersionInfo {
    int majorPart = 0;
    int minorPart = 0;
    int build = 0;
    int revision = 0;
    std::wstring text; // "a.b.c.d"
};

// The program version fixed at build time: the project version and the build number.
MVX_MESH_COMMON_EXPORT Mavix::Core::EQvmStatus QueryVersionInfo(VersionInfo& out);

// Reads a count written by hand or by FormatCount: "12345", "12,345",
// "12 345", "12.3k", " 4M ", "1.5G". Group separators (',', '.', ' ', '\'',
// U+00A0, U+202F) must part groups of exactly three digits; a suffixed number
// is rounded toward zero. Fails on empty or other text, negative numbers and
// overflow. The flag is not used.
MVX_MESH_COMMON_EXPORT bool GetCountFromFormatString(const std::wstring& text, bool flag, int64_t& count);

// Short form: the number below 1000, else one decimal and k, M or G ("12.3k").
// Long form: the whole number with ',' between groups of three ("12,345").
MVX_MESH_COMMON_EXPORT std::wstring FormatCount(uint64_t count, bool longForm);

} // namespace Mavix::Objects::Util
