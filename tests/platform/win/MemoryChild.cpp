// Allocates and touches the number of MiB given as its argument, reports
// "ready" and keeps the memory until its standard input closes.
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <MiB>\n", argv[0]);
        return 2;
    }
    const long mebibytes = std::strtol(argv[1], nullptr, 10);
    if (mebibytes <= 0) {
        std::fprintf(stderr, "not a positive size: %s\n", argv[1]);
        return 2;
    }
    const size_t bytes = static_cast<size_t>(mebibytes) * 1024 * 1024;
    std::unique_ptr<unsigned char[]> block(new unsigned char[bytes]);
    // Writing one byte per page makes every page resident; volatile keeps the
    // compiler from dropping stores to memory that is never read.
    volatile unsigned char* pages = block.get();
    for (size_t offset = 0; offset < bytes; offset += 4096)
        pages[offset] = static_cast<unsigned char>(offset >> 12);
    std::puts("ready");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return pages[bytes - 4096] == static_cast<unsigned char>((bytes - 4096) >> 12) ? 0 : 1;
}
