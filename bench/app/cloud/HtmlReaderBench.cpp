// Reading a gallery page of the largest size the reader takes, made of bare
// '&' (each one a would-be entity without its ';'), against a page of the same
// size of "&amp;", every one decoded. The reader is linear when the first takes
// at most twice the second.
// Run by hand, in a Release build.
#include <app_service/cloud/HtmlReader.h>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

using Kvl::Services::HtmlReader;

QByteArray Page(const QByteArray& filler)
{
    const QByteArray head("<html><body><p>");
    const QByteArray tail("</p></body></html>");
    const int room = HtmlReader::kMaxBytes - head.size() - tail.size();
    return head + filler.repeated(room / filler.size()) + tail;
}

double SecondsToRead(const QByteArray& page)
{
    HtmlReader reader;
    QString reason;
    QElapsedTimer elapsed;
    elapsed.start();
    if (!reader.Read(page, reason))
        std::fprintf(stderr, "refused: %s\n", qPrintable(reason));
    return double(elapsed.nsecsElapsed()) / 1e9;
}

void ReadPage(benchmark::State& state, const char* filler)
{
    const QByteArray page = Page(filler);
    for (auto _ : state)
        state.SetIterationTime(SecondsToRead(page));
}

BENCHMARK_CAPTURE(ReadPage, bare_ampersands, "&")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ReadPage, entities, "&amp;")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The ratio of the two pages, each the best of five reads taken in turn.
void PrintRatio()
{
    const QByteArray ampersands = Page("&");
    const QByteArray plain = Page("&amp;");
    double bestAmpersands = 1e9;
    double bestPlain = 1e9;
    for (int round = 0; round < 5; ++round) {
        bestAmpersands = std::min(bestAmpersands, SecondsToRead(ampersands));
        bestPlain = std::min(bestPlain, SecondsToRead(plain));
    }
    const double ratio = bestAmpersands / bestPlain;
    std::printf("4 MiB of bare '&': %.3f s, of \"&amp;\": %.3f s, ratio %.2f (target 2.0: %s)\n", bestAmpersands,
                bestPlain, ratio, ratio <= 2.0 ? "holds" : "not met");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio();
    return 0;
}
