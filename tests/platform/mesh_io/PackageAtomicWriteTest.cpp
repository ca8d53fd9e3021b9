/*
 * Checks that writing a package either replaces the target completely or leaves the folder as it
 * was. The fixture first saves a small package and keeps its bytes; the tests then write over it
 * with success, a cancel, a folder or path that cannot be written, or a file-size limit. After a
 * failure the old bytes and the folder listing are compared with the start.
 */
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;

namespace {

constexpr uid_t kNobody = 65534;

// A folder with an existing package in it, to check that failed writes leave it alone.
class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_root.filePath(QStringLiteral("target"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        m_path = m_folder + QStringLiteral("/model.qvm");
        ASSERT_EQ(GetMeshIOService()->writePackage(MakeGridModel(3, eEverything), W(m_path), {}), eMeshSaved);
        m_old = ReadFile(m_path);
        ASSERT_FALSE(m_old.isEmpty());
    }

    void ExpectUntouched() const
    {
        EXPECT_EQ(ReadFile(m_path), m_old);
        // The listing must hold this one name, so a temporary file left behind fails the test even
        // when the package itself is intact.
        EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"model.qvm"});
    }

    QTemporaryDir m_root;
    QString m_folder;
    QString m_path;
    QByteArray m_old;
};

TEST_F(AtomicWrite, ReplacesTheTargetOnSuccess)
{
    // Larger than the model from SetUp, so reading back the old file could not pass for success.
    const ModelData bigger = MakeGridModel(8, eEverything);
    ASSERT_EQ(GetMeshIOService()->writePackage(bigger, W(m_path), {}), eMeshSaved);
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"model.qvm"});
    ModelData loaded;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(m_path), loaded, {}), eMeshLoaded);
    EXPECT_EQ(CompareModels(bigger, loaded), "");
}

struct AbortCase {
    const char* name;
    MeshStatus phase; // the call that answers false
    float from;       // at or after this fraction
};

// Joins the fixture's folder with a parameter that says when to cancel.
class AtomicWriteAbort : public AtomicWrite, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AtomicWriteAbort, LeavesTheOldFile)
{
    bool answered = false;
    const ProgressFn progress = [&](MeshStatus code, float fraction) {
        // Answers false once and true from then on, so the writer has to act on that one answer.
        // With 0.5 as the limit, a report of 0.3 passes and the first one at 0.5 or above cancels.
        if (answered || code != GetParam().phase || fraction < GetParam().from)
            return true;
        answered = true;
        return false;
    };
    EXPECT_EQ(GetMeshIOService()->writePackage(MakeGridModel(6, eEverything), W(m_path), progress), eMeshAborted);
    // Shows that the wanted phase and fraction were really reported.
    EXPECT_TRUE(answered);
    ExpectUntouched();
}

// The last case cancels at the final report of the writing phase, when the old file must still be
// recoverable.
const AbortCase kAbortCases[] = {
    {"AtTheStart", eMeshProgress, 0.0f},
    {"DuringTheGeometry", eMeshProgress, 0.5f},
    {"DuringTheTextures", eMeshWriteProgress, 0.1f},
    {"AtTheVeryEnd", eMeshWriteProgress, 1.0f},
};

INSTANTIATE_TEST_SUITE_P(Points, AtomicWriteAbort, ::testing::ValuesIn(kAbortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicWrite, RefusesAFolderThatCannotBeWritten)
{
    ASSERT_EQ(chmod(QFile::encodeName(m_folder).constData(), 0555), 0);
    MeshStatus status = eMeshNone;
    // Root ignores the mode; the file-system identity of one thread is dropped instead.
    std::thread writer([&] {
        // On Linux setfsuid changes the calling thread alone and takes away root's right to bypass
        // file modes. The change ends with the thread.
        if (geteuid() == 0)
            setfsuid(kNobody);
        status = GetMeshIOService()->writePackage(MakeGridModel(2, 0), W(m_path), {});
    });
    writer.join();
    // Given back before the checks, since the temporary folder could not be cleaned up without
    // write permission.
    chmod(QFile::encodeName(m_folder).constData(), 0755);
    EXPECT_EQ(status, eMeshTargetNotWritable);
    ExpectUntouched();
}

TEST_F(AtomicWrite, RefusesATargetBelowARegularFile)
{
    // The parent of this path is the package file itself, so no folder can be there.
    const QString below = m_path + QStringLiteral("/inner.qvm");
    EXPECT_EQ(GetMeshIOService()->writePackage(MakeGridModel(2, 0), W(below), {}), eMeshTargetNotWritable);
    ExpectUntouched();
}

TEST_F(AtomicWrite, SurvivesAFullDisk)
{
    // The file-size limit makes writes fail like a full disk, for root too.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Room for the old package and 4 KiB more, which the model of 30 cells has to exceed. Only the
    // soft limit is lowered, so it can be raised again without privileges.
    small.rlim_cur = rlim_t(m_old.size() + 4096);
    // With the signal ignored, a write past the limit fails with an error instead of ending the
    // process.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const MeshStatus status = GetMeshIOService()->writePackage(MakeGridModel(30, eEverything), W(m_path), {});
    // The limit holds for the whole process, so it is lifted before anything else may write a
    // file.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(status, eMeshWriteFailed);
    ExpectUntouched();
}

} // namespace
