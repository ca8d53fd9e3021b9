// The kernel's background class goes away at shutdown while analytics may
// still be recording; nothing recorded may be lost or reordered then.
#include "BackgroundClassBlocker.h"
#include "UsageRecordReader.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Core/Kernel.h>
#include <Qanto/ZfmFacade.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <thread>

namespace {

TEST(ZfmFacadeShutdownTest, WritesInOrderAfterTheKernelDroppedTheWriterJob)
{
    Qanto::ZfmFacade& facade = Qanto::ZfmFacade::Instance();
    QTemporaryDir storage;
    ASSERT_TRUE(storage.isValid());
    facade.SetConsent(true);
    ASSERT_TRUE(facade.Initialize(L"P", L"1", storage.path().toStdWString()));

    BackgroundClassBlocker blocker;
    facade.RecordFileInput(L"queued", 0, false);
    ASSERT_EQ(Mavix::Core::Testing::pendingJobs(Mavix::Core::eQoSBackground), 1u);

    // Shutdown drops the queued writer job at once, then waits for the blockers.
    std::thread shutdown([] { Mavix::Core::Kernel::Instance().Shutdown(); });
    while (Mavix::Core::Testing::pendingJobs(Mavix::Core::eQoSBackground) != 0)
        std::this_thread::yield();
    blocker.Release();
    shutdown.join();

    // No background job any more: the caller writes, the dropped line first.
    facade.RecordFileInput(L"inline", 1, false);
    const std::vector<QJsonObject> records = UsageRecordReader::Records(storage.path());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value("fileInput").toString(), "queued");
    EXPECT_EQ(records[1].value("fileInput").toString(), "inline");
    facade.Uninitialize();
}

} // namespace
