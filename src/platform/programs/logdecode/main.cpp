// kvl_logdecode <file> [<out>]: prints or writes the text of an encoded log.
#include "LogDecode.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace Kvl::LogDecode;
    if (argc < 2 || argc > 3) {
        std::fputs("usage: kvl_logdecode <file> [<out>]\n", stderr);
        return eUsage;
    }
    const Result result = DecodeLogFile(argv[1], argc == 3 ? argv[2] : "");
    if (!result.message.empty())
        std::fprintf(stderr, "kvl_logdecode: %s\n", result.message.c_str());
    return result.code;
}
