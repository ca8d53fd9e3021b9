// OBJ -> package with createQVM against parsing the same OBJ alone, on
// generated grids with texture coordinates. The conversion should cost at
// most 1.2 times the parse: reading the text dominates, and writing the
// package must not add much to it.
//
// mvx_converter_bench [google benchmark options]; the OBJ files go to
// $MVX_BENCH_DIR, or a temporary folder.

#include <Mavix/IO/Formats.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QvmConverterUtil.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTargetRatio = 1.2;

QString BenchFolder()
{
    static std::unique_ptr<QTemporaryDir> temporary;
    const QByteArray chosen = qgetenv("MVX_BENCH_DIR");
    if (!chosen.isEmpty())
        return QString::fromLocal8Bit(chosen);
    if (!temporary)
        temporary = std::make_unique<QTemporaryDir>();
    return temporary->path();
}

// A wavy grid of cells x cells squares, two triangles each, with one
// texture coordinate per vertex.
QString GridObj(int cells)
{
    const QString path = BenchFolder() + QStringLiteral("/grid_%1.obj").arg(cells);
    if (QFile::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    std::string chunk;
    char line[128];
    auto flush = [&] {
        file.write(chunk.data(), qint64(chunk.size()));
        chunk.clear();
    };
    const int row = cells + 1;
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x) {
            const int n = std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\nvt %.6f %.6f\n", x * 0.1, y * 0.1,
                                        ((x * 7 + y * 3) % 11) * 0.01, double(x) / cells, double(y) / cells);
            chunk.append(line, size_t(n));
            if (chunk.size() > (1u << 20))
                flush();
        }
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            const int a = y * row + x + 1, b = a + 1, c = a + row + 1, d = a + row;
            const int n = std::snprintf(line, sizeof line, "f %d/%d %d/%d %d/%d\nf %d/%d %d/%d %d/%d\n", a, a, b, b, c,
                                        c, a, a, c, c, d, d);
            chunk.append(line, size_t(n));
            if (chunk.size() > (1u << 20))
                flush();
        }
    flush();
    return path;
}

// cells for 2 and 8 million triangles
int CellsFor(int64_t millions)
{
    return millions == 2 ? 1000 : 2000;
}

void BM_ParseObj(benchmark::State& state)
{
    const QString obj = GridObj(CellsFor(state.range(0)));
    for (auto _ : state) {
        Mavix::IO::ModelData model;
        std::string error;
        if (!Mavix::IO::Formats::readMesh(obj.toStdWString(), model, {}, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(model.mesh.n_faces());
    }
}

void BM_CreateQvm(benchmark::State& state)
{
    const QString obj = GridObj(CellsFor(state.range(0)));
    const QString package = BenchFolder() + "/grid.qvm";
    for (auto _ : state) {
        std::wstring target = package.toStdWString();
        if (!QvmConverterUtil::createQVM(obj.toStdWString(), L"", target, Ostrel::Veridane::Common::UT_Millimeter, 1.0f,
                                         {0, 0, 1}, false)) {
            state.SkipWithError(QvmConverterUtil::lastError().c_str());
            break;
        }
        state.PauseTiming();
        QFile::remove(package);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ParseObj)->Arg(2)->Arg(8)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateQvm)->Arg(2)->Arg(8)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each run's real time per iteration, for the closing summary.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool holds = true, measured = false;
    std::string summary;
    for (const char* millions : {"2", "8"}) {
        const auto parse = reporter.times.find(std::string("BM_ParseObj/") + millions + "/iterations:2/real_time");
        const auto convert = reporter.times.find(std::string("BM_CreateQvm/") + millions + "/iterations:2/real_time");
        if (parse == reporter.times.end() || convert == reporter.times.end())
            continue;
        const double ratio = convert->second / parse->second;
        measured = true;
        holds = holds && ratio <= kTargetRatio;
        char text[160];
        std::snprintf(text, sizeof text, "%sM triangles: createQVM %.0f ms / parse %.0f ms = %.2f; ", millions,
                      convert->second, parse->second, ratio);
        summary += text;
    }
    std::printf("summary: %starget <= %.1f: %s\n", summary.c_str(), kTargetRatio,
                !measured ? "not measured"
                : holds   ? "holds"
                          : "does not hold");
    return 0;
}
