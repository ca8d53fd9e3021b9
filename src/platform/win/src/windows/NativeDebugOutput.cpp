/*
 * Passes debug text unchanged to the Windows debugger output.
 */
#include "../NativeCalls.h"

#include <windows.h>

namespace Kvl::Platform::Native {

void WriteDebugText(const char* text)
{
    OutputDebugStringA(text);
}

} // namespace Kvl::Platform::Native
