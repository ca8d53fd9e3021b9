// Stands in for the programs a script runs: appends "run" and then each
// argument on a line of its own to the file named by KVL_STUB_RECORD, writes
// one line to each output stream, and exits with KVL_STUB_EXIT (0 when unset).
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (const char* record = std::getenv("KVL_STUB_RECORD")) {
        if (std::FILE* file = std::fopen(record, "a")) {
            std::fputs("run\n", file);
            for (int i = 1; i < argc; ++i)
                std::fprintf(file, "%s\n", argv[i]);
            std::fclose(file);
        }
    }
    std::fputs("stub out\n", stdout);
    std::fputs("stub err\n", stderr);
    const char* code = std::getenv("KVL_STUB_EXIT");
    return code ? std::atoi(code) : 0;
}
