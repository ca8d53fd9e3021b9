// Reading and writing speed of the scene-description library on a generated
// ~50 MB site file, against a bare SAX pass of the same XML reader, and the
// memory the parsed model takes. Run by hand, in a Release build.
#include "SceneFileGenerator.h"

#include <Kvl/Platform/ProcessInfo.h>
#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CxmlFormatter.h>
#include <app_service/scenexml/CxmlPlatform.h>

#include <benchmark/benchmark.h>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::uint64_t kTargetFileBytes = std::uint64_t(50) << 20;
// Reported sizes are decimal while the target is binary, so the default of 50 << 20 = 52,428,800
// bytes shows as about 52.4 MB.
constexpr double kMegabyte = 1e6;
constexpr double kParseToSaxTarget = 0.5;
constexpr double kWriteTargetMBps = 100.0;
constexpr double kMemoryToFileTarget = 4.0;
constexpr int kTimedIterations = 3;

using Clock = std::chrono::steady_clock;

// Carries figures from one benchmark to the next and on to printSummary. main fills in path and
// fileBytes before any benchmark runs; the rest stays 0 for a benchmark that was filtered out or
// stopped with an error.
struct Results {
    std::string path;
    std::uint64_t fileBytes = 0;
    double saxMBps = 0;
    double parseMBps = 0;
    double writeMBps = 0;
    std::uint64_t writtenBytes = 0;
    std::uint64_t modelRssBytes = 0;
    std::uint64_t modelHeapBytes = 0;
};

Results results;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::uint64_t peakRss()
{
    const auto memory = Kvl::Platform::SampleProcessMemory(getpid());
    return memory ? memory->peakWorkingSetBytes : 0;
}

// Bytes handed out by malloc and still in use, mmapped blocks included, so
// that allocations made outside operator new (Qt, the XML reader) count too.
std::uint64_t liveHeapBytes()
{
    // Blocks that malloc maps on their own are missing from uordblks, hence the sum. The fields
    // are size_t, where the older mallinfo has int and would wrap on a large heap.
    const struct mallinfo2 info = mallinfo2();
    return std::uint64_t(info.uordblks) + std::uint64_t(info.hblkhd);
}

// Counts and discards what is written, so that the write measure is the
// formatter's own cost and not a disk's or a growing string's.
class CountingSink : public std::streambuf {
public:
    CountingSink() { setp(buffer, buffer + sizeof buffer); }
    // The total is what was banked in counted plus what still waits in the buffer, so it is right
    // at any moment, flushed or not.
    std::uint64_t getCount() const { return counted + std::uint64_t(pptr() - pbase()); }

protected:
    int_type overflow(int_type character) override
    {
        // Reached when the buffer is full: its bytes are banked, the buffer starts again from
        // empty and the character that did not fit goes in first. An eof argument carries no
        // character, and not_eof keeps the result from reading as a failure.
        counted += std::uint64_t(pptr() - pbase());
        setp(buffer, buffer + sizeof buffer);
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(character);
            pbump(1);
        }
        return traits_type::not_eof(character);
    }
    std::streamsize xsputn(const char* characters, std::streamsize count) override
    {
        // Long runs are counted without being copied. The waiting bytes are banked in the same
        // step, so the buffer must be reset or they would count twice: 10 waiting and 300 new make
        // 310 counted and 0 waiting.
        counted += std::uint64_t(pptr() - pbase()) + std::uint64_t(count);
        setp(buffer, buffer + sizeof buffer);
        (void)characters;
        return count;
    }

private:
    char buffer[1 << 16];
    std::uint64_t counted = 0;
};

std::unique_ptr<CpelxDocument> parseModel(std::string* failure)
{
    // The caller owns the returned model; the parser is gone by then. On failure the half-filled
    // document is freed, failure is set and the result is null.
    auto document = std::make_unique<CpelxDocument>();
    CpelxParser parser;
    if (!parser.parse(std::filesystem::path(results.path).wstring(), document.get())) {
        *failure = "model parse failed with " + std::to_string(parser.getErrorCount()) + " errors";
        return nullptr;
    }
    return document;
}

// Same reader settings as the model parser: no external DTD, no default
// entity resolution, the same expansion limit; the handler builds nothing.
bool bareSaxPass(std::string* failure)
{
    // security and handler are declared before reader, so they outlive it; the reader keeps only
    // pointers to them.
    xercesc::SecurityManager security;
    security.setEntityExpansionLimit(CxmlParser::kEntityExpansionLimit);
    xercesc::HandlerBase handler;
    xercesc::SAXParser reader;
    reader.setDocumentHandler(&handler);
    reader.setErrorHandler(&handler);
    reader.setEntityResolver(&handler);
    reader.setLoadExternalDTD(false);
    reader.setDisableDefaultEntityResolution(true);
    reader.setSecurityManager(&security);
    try {
        reader.parse(results.path.c_str());
    } catch (const xercesc::XMLException&) {
        *failure = "bare SAX pass: reader exception";
        return false;
    } catch (const xercesc::SAXParseException&) {
        *failure = "bare SAX pass: malformed XML";
        return false;
    }
    // HandlerBase throws on fatal errors only and lets lesser ones pass, so these show up just in
    // the count. failure stays empty in that case, and BM_BareSax supplies a message of its own.
    return reader.getErrorCount() == 0;
}

void setRate(benchmark::State& state, const char* name, std::uint64_t bytesPerIteration, double seconds)
{
    // Call this after the timing loop, when iterations() is final. seconds is the caller's sum
    // over all iterations: 3 passes over 52,428,800 bytes in 1.5 s give 157.3 / 1.5 = 104.9 MB/s.
    state.SetBytesProcessed(std::int64_t(bytesPerIteration) * state.iterations());
    state.counters[name] =
        seconds > 0 ? double(bytesPerIteration) * double(state.iterations()) / kMegabyte / seconds : 0;
}

// Runs first, while the process's peak RSS is still that of the generator,
// so that the growth is the model's (plus the reader's transient buffers).
void BM_ModelMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const std::uint64_t rssBefore = peakRss();
        const std::uint64_t heapBefore = liveHeapBytes();
        std::string failure;
        auto document = parseModel(&failure);
        if (!document) {
            state.SkipWithError(failure.c_str());
            return;
        }
        // Sampled while document is still alive; once it is freed, its heap bytes would no longer
        // be in the second figure.
        const std::uint64_t rssAfter = peakRss();
        const std::uint64_t heapAfter = liveHeapBytes();
        // The values are unsigned, so a drop is reported as 0 instead of wrapping to a huge
        // number.
        results.modelHeapBytes = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
        results.modelRssBytes = rssAfter > rssBefore ? rssAfter - rssBefore : 0;
    }
    state.counters["rss_MB"] = double(results.modelRssBytes) / kMegabyte;
    state.counters["heap_MB"] = double(results.modelHeapBytes) / kMegabyte;
    state.counters["rss/file"] = double(results.modelRssBytes) / double(results.fileBytes);
    state.counters["heap/file"] = double(results.modelHeapBytes) / double(results.fileBytes);
}

void BM_BareSax(benchmark::State& state)
{
    double seconds = 0;
    for (auto _ : state) {
        std::string failure;
        const auto start = Clock::now();
        const bool read = bareSaxPass(&failure);
        seconds += secondsSince(start);
        if (!read) {
            state.SkipWithError(failure.empty() ? "bare SAX pass reported errors" : failure.c_str());
            return;
        }
    }
    setRate(state, "MB/s", results.fileBytes, seconds);
    // Kept for BM_ModelParse, which divides its own rate by this one.
    results.saxMBps = state.counters["MB/s"];
}

void BM_ModelParse(benchmark::State& state)
{
    double seconds = 0;
    for (auto _ : state) {
        std::string failure;
        const auto start = Clock::now();
        auto document = parseModel(&failure);
        seconds += secondsSince(start);
        if (!document) {
            state.SkipWithError(failure.c_str());
            return;
        }
        // Freeing a model is not part of reading one.
        state.PauseTiming();
        // Must happen inside the pause: left to the end of the loop body, the model would be freed
        // after timing resumes.
        document.reset();
        state.ResumeTiming();
    }
    setRate(state, "MB/s", results.fileBytes, seconds);
    results.parseMBps = state.counters["MB/s"];
    state.counters["parse/sax"] = results.saxMBps > 0 ? results.parseMBps / results.saxMBps : 0;
}

void BM_ModelWrite(benchmark::State& state)
{
    std::string failure;
    // One model, parsed outside the loop, serves all iterations, so no parsing time enters the
    // write figure.
    const auto document = parseModel(&failure);
    if (!document) {
        state.SkipWithError(failure.c_str());
        return;
    }
    double seconds = 0;
    std::uint64_t written = 0;
    for (auto _ : state) {
        // A new sink per iteration starts the count at 0, so written holds the size of one output
        // and not the sum of all.
        CountingSink sink;
        std::ostream stream(&sink);
        const auto start = Clock::now();
        {
            // The inner block ends the formatter's life before the clock is read, so work done in
            // its destructor is part of the measured time.
            CxmlFormatter formatter(stream);
            formatter.write(*document);
        }
        stream.flush();
        seconds += secondsSince(start);
        if (!stream) {
            state.SkipWithError("the formatter left the stream failed");
            return;
        }
        written = sink.getCount();
    }
    results.writtenBytes = written;
    // The rate is based on the bytes produced, which may differ from the size of the file that was
    // read; out/in shows by how much.
    setRate(state, "MB/s", written, seconds);
    results.writeMBps = state.counters["MB/s"];
    state.counters["out/in"] = double(written) / double(results.fileBytes);
}

// Benchmarks run in the order they are registered, and that order matters: memory first, then bare
// SAX ahead of the model parse that needs its rate. Memory gets one iteration because a second
// would find the peak already raised by the first.
BENCHMARK(BM_ModelMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSax)->Iterations(kTimedIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelParse)->Iterations(kTimedIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelWrite)->Iterations(kTimedIterations)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void printSummary()
{
    // Without a bare SAX rate the ratio is 0, which counts as missed, instead of a division by
    // zero.
    const double parseToSax = results.saxMBps > 0 ? results.parseMBps / results.saxMBps : 0;
    const double memoryToFile = double(results.modelRssBytes) / double(results.fileBytes);
    std::printf("\nfile %.1f MB; bare SAX %.1f MB/s, model parse %.1f MB/s, write %.1f MB/s (%.1f MB out); "
                "model heap %.1f MB, peak RSS growth %.1f MB\n",
                double(results.fileBytes) / kMegabyte, results.saxMBps, results.parseMBps, results.writeMBps,
                double(results.writtenBytes) / kMegabyte, double(results.modelHeapBytes) / kMegabyte,
                double(results.modelRssBytes) / kMegabyte);
    std::printf("summary: parse/sax %.2f (>= %.1f %s), write %.0f MB/s (>= %.0f %s), memory/file %.2f (< %.0f %s)\n",
                parseToSax, kParseToSaxTarget, verdict(parseToSax >= kParseToSaxTarget), results.writeMBps,
                kWriteTargetMBps, verdict(results.writeMBps >= kWriteTargetMBps), memoryToFile, kMemoryToFileTarget,
                verdict(memoryToFile < kMemoryToFileTarget));
}

// The generated file lives in a folder of its own that is removed on exit.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::error_code error;
        path = std::filesystem::temp_directory_path(error) / ("kvl-scenexml-bench-" + std::to_string(getpid()));
        // create_directories returns false for a folder that already exists, so one left by
        // another process with the same number is neither used nor deleted.
        created = !error && std::filesystem::create_directories(path, error);
    }
    ~TemporaryFolder()
    {
        // The error code overload keeps remove_all from throwing out of a destructor; a folder
        // that cannot be removed is left behind silently.
        std::error_code error;
        if (created)
            std::filesystem::remove_all(path, error);
    }
    bool isCreated() const { return created; }
    std::filesystem::path getPath() const { return path; }

private:
    std::filesystem::path path;
    bool created = false;
};

// "--file_mb=N" sets the generated size (smaller files for profiling runs);
// removed from the arguments so the framework does not see it.
std::uint64_t takeFileSizeArgument(int* argc, char** argv)
{
    static const std::string kOption = "--file_mb=";
    std::uint64_t bytes = kTargetFileBytes;
    // Arguments that stay are moved down over the removed ones, after the program name in slot 0.
    // With "--file_mb=5" and one other option, argc drops from 3 to 2 and the result is 5 << 20 =
    // 5,242,880. If the option is repeated the last one wins, and text that is not a number gives
    // 0, which main rejects.
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const std::string argument = argv[i];
        if (argument.compare(0, kOption.size(), kOption) == 0)
            bytes = std::strtoull(argument.c_str() + kOption.size(), nullptr, 10) << 20;
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the framework sees the arguments, or ReportUnrecognizedArguments would
    // end the run over this option.
    const std::uint64_t targetBytes = takeFileSizeArgument(&argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (targetBytes == 0) {
        std::fprintf(stderr, "--file_mb needs a size of at least 1\n");
        return 1;
    }
    // Xerces needs its platform started before any parser is built, and bareSaxPass builds one
    // directly.
    if (!CxmlPlatform::initialize()) {
        std::fprintf(stderr, "the XML reader could not be started\n");
        return 1;
    }
    // Lives until main returns, so the early returns below remove the folder too.
    TemporaryFolder folder;
    if (!folder.isCreated()) {
        std::fprintf(stderr, "no temporary folder could be created\n");
        return 1;
    }
    results.path = (folder.getPath() / "site.pelx").string();
    const auto start = Clock::now();
    results.fileBytes = Kvl::Bench::GenerateSceneFile(results.path, targetBytes);
    if (results.fileBytes == 0) {
        std::fprintf(stderr, "the scene file could not be written to %s\n", results.path.c_str());
        return 1;
    }
    std::printf("generated %.1f MB in %.1f s\n", double(results.fileBytes) / kMegabyte, secondsSince(start));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Missed targets are only printed; the exit status stays 0.
    printSummary();
    return 0;
}
