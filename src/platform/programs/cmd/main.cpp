// cmd.exe /C <script>: runs a command script (see ScriptInterpreter).
#include "ChildProcess.h"
#include "ScriptInterpreter.h"
#include "ScriptText.h"

#include <cstdio>
#include <string>

namespace {

enum EExitCode { eUsage = 1, eUnreadable = 2, eFailedOutOfRange = 255 };

// A POSIX exit status keeps only the low eight bits of the errorlevel; one
// whose low bits are all zero (256, -256, ...) must not read as success.
int ExitStatus(int errorLevel)
{
    if (errorLevel == 0)
        return 0;
    const int low = errorLevel & 0xFF;
    return low != 0 ? low : eFailedOutOfRange;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Kvl::Cmd;
    const std::string option = argc > 1 ? argv[1] : "";
    if (argc < 3 || (option != "/C" && option != "/c")) {
        std::fputs("usage: cmd.exe /C <script>\n", stderr);
        return eUsage;
    }
    // A script path with blanks may arrive in pieces when its caller did not quote it.
    std::string script = argv[2];
    for (int i = 3; i < argc; ++i)
        script += std::string(" ") + argv[i];
    if (script.size() >= 2 && script.front() == '"' && script.back() == '"')
        script = script.substr(1, script.size() - 2);
    script = PosixPath(script);

    std::string bytes;
    std::string reason;
    if (!ReadScriptFile(script, bytes, reason)) {
        std::fprintf(stderr, "cmd.exe: cannot read the script '%s': %s\n", script.c_str(), reason.c_str());
        return eUnreadable;
    }
    ScriptInterpreter interpreter(script);
    return ExitStatus(interpreter.Run(SplitLines(DecodeScript(bytes))));
}
