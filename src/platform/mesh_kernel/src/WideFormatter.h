#pragma once

#include "mvx_mesh_kernel_export.h"

#include <cstdarg>
#include <cstddef>
#include <string>

namespace Mavix::Core {

// Formats a printf-style wide format into UTF-8, reading the format the
// Windows way so that messages written for that platform read the same here:
//   %s %ls %ws   const wchar_t*          %S %hs   const char* (UTF-8)
//   %c %lc %wc   wchar_t                 %C %hc   char
//   %d %i %u %x %X %o   with hh h l ll j z t I I32 I64
//   %f %F %e %E %g %G %a %A   with l L   %p   %%
// Flags "-+ #0", width and precision (also '*') work; string widths and
// precisions count characters, not bytes. A null string prints "(null)" and
// invalid text becomes U+FFFD. %n and unknown conversions are copied
// literally and consume no argument. Never throws; args is left untouched.
MVX_MESH_KERNEL_EXPORT std::string FormatWide(const wchar_t* format, va_list args);

// UTF-8 of wide text (UTF-32 or UTF-16 by the size of wchar_t); invalid code
// units become U+FFFD.
MVX_MESH_KERNEL_EXPORT std::string WideToUtf8(const wchar_t* text, std::size_t length);
MVX_MESH_KERNEL_EXPORT std::string WideToUtf8(const std::wstring& text);

} // namespace Mavix::Core
