/*
 * Writes debug text to standard error and flushes it at once.
 */
#include "../NativeCalls.h"

#include <cstdio>

namespace Kvl::Platform::Native {

void WriteDebugText(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

} // namespace Kvl::Platform::Native
