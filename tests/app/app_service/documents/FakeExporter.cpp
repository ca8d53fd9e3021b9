// Stands in for the scan-project exporter program in tests: notes its
// arguments (and whether the package it was given exists) in the file named by
// KVL_FAKE_EXPORTER_NOTES, then exits with KVL_FAKE_EXPORTER_EXIT (default 0).
#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv)
{
    if (const char* notes = std::getenv("KVL_FAKE_EXPORTER_NOTES")) {
        std::ofstream out(notes);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
        if (argc > 1)
            out << (std::ifstream(argv[argc - 1]).good() ? "package-exists" : "package-missing") << '\n';
    }
    const char* code = std::getenv("KVL_FAKE_EXPORTER_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
