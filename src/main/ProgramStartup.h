#pragma once

#include <functional>

namespace Kvl {

class KvlMainWindow;

// Points where a caller (the program's tests) may look at the running program.
struct StartupHooks {
    // Once the window is set up and shown, before the event loop runs.
    std::function<void(KvlMainWindow& window)> windowShown;
};

// The whole life of the program: start-up in order, the event loop, and the
// shut-down in order. Returns the exit code (see EExitCode).
int RunProgram(int argc, char** argv, const StartupHooks& hooks = {});

} // namespace Kvl
