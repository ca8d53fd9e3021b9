#pragma once

// The OS halves of functions whose portable logic lives in the shared sources.
namespace Kvl::Platform::Native {

void WriteDebugText(const char* text);
bool QueryInternetConnected();

} // namespace Kvl::Platform::Native
