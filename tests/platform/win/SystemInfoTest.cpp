/*
 * Checks the machine and process queries against facts that hold on whatever computer runs the
 * tests, since the figures differ between machines. The executable path is compared with the one
 * Qt reports.
 */
#include "Kvl/Platform/SystemInfo.h"

#include "Kvl/Platform/ProcessInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <cctype>

namespace Platform = Kvl::Platform;

namespace {

TEST(SystemInfoTest, ExecutablePathIsThisProgram)
{
    const QFileInfo path(QString::fromStdWString(Platform::CurrentExecutablePath()));
    EXPECT_TRUE(path.isAbsolute());
    EXPECT_TRUE(path.isFile());
    // Canonical paths resolve symbolic links, so two spellings of the same file compare equal.
    EXPECT_EQ(path.canonicalFilePath(), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

TEST(SystemInfoTest, ThereIsAProcessor)
{
    EXPECT_GE(Platform::LogicalProcessorCount(), 1);
    // Zero passes, so an unknown clock rate is no failure.
    EXPECT_GE(Platform::AverageCpuClockHz(), 0.0);
}

TEST(SystemInfoTest, MemoryFiguresArePositiveAndConsistent)
{
    const uint64_t physical = Platform::PhysicalMemoryBytes();
    const uint64_t available = Platform::AvailableMemoryBytes();
    EXPECT_GT(physical, 0u);
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, physical);
}

TEST(SystemInfoTest, BrandStringHasNoSurroundingBlanks)
{
    const std::string brand = Platform::CpuBrandString();
    if (brand.empty())
        GTEST_SKIP() << "the processor reports no brand string";
    // isspace is undefined for negative values, which a plain char may hold, hence the cast.
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(brand.front())));
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(brand.back())));
}

} // namespace
