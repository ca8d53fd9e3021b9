// Where the program's Qt messages go: debug traces into the log at debug
// level only, everything else to the debug channel (stderr on this system).
#include "KernelApplication.h"

#include <Kvl/Platform/DebugOutput.h>
#include <Mavix/Core/ILogger.h>
#include <Mavix/Core/Kernel.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace {

using Mavix::Core::KernelApplication;

// What the debug channel is given while it lives.
class ChannelRecorder {
public:
    ChannelRecorder()
    {
        Kvl::Platform::SetDebugOutputSink([this](const char* text) { m_said += text; });
    }
    ~ChannelRecorder() { Kvl::Platform::SetDebugOutputSink(nullptr); }
    ChannelRecorder(const ChannelRecorder&) = delete;
    ChannelRecorder& operator=(const ChannelRecorder&) = delete;

    const std::string& Said() const { return m_said; }

private:
    std::string m_said;
};

// The kernel's log in a file of the test's own at the given level. Put back
// at the info level afterwards, still into that file, which goes with the
// test's folder: without a file the log would write every record on stderr.
class LogAtLevel {
public:
    explicit LogAtLevel(int32_t level)
    {
        Mavix::Core::LoggerSettings settings;
        settings.filePath = m_folder.filePath(QStringLiteral("run.log")).toStdWString();
        settings.level = level;
        m_configured = Mavix::Core::Kernel::Instance().Logger()->Configure(settings);
    }
    ~LogAtLevel()
    {
        Mavix::Core::LoggerSettings settings;
        settings.filePath = m_folder.filePath(QStringLiteral("run.log")).toStdWString();
        Mavix::Core::Kernel::Instance().Logger()->Configure(settings);
    }
    LogAtLevel(const LogAtLevel&) = delete;
    LogAtLevel& operator=(const LogAtLevel&) = delete;

    bool Configured() const { return m_configured; }

    QByteArray Written() const
    {
        Mavix::Core::Kernel::Instance().Logger()->Flush();
        QFile file(m_folder.filePath(QStringLiteral("run.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_folder;
    bool m_configured = false;
};

struct MessageCase {
    const char* name;
    QtMsgType type;
    bool onTheChannel;
};

class KernelApplicationMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(KernelApplicationMessageTest, ADebugTraceStaysOffTheChannelAndEveryOtherMessageIsOnIt)
{
    const QString text = QStringLiteral("a message of the kind %1").arg(QString::fromLatin1(GetParam().name));
    ChannelRecorder channel;
    KernelApplication::MessageHandler(GetParam().type, QMessageLogContext(), text);
    EXPECT_EQ(channel.Said().find(text.toStdString()) != std::string::npos, GetParam().onTheChannel) << channel.Said();
}

const MessageCase kMessages[] = {
    {"Debug", QtDebugMsg, false},
    {"Info", QtInfoMsg, true},
    {"Warning", QtWarningMsg, true},
    {"Critical", QtCriticalMsg, true},
};

INSTANTIATE_TEST_SUITE_P(Kinds, KernelApplicationMessageTest, ::testing::ValuesIn(kMessages),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST(KernelApplicationTest, ADebugTraceIsLoggedOnlyWhenTheLogIsAtDebugLevel)
{
    {
        LogAtLevel log(Mavix::Core::eLogDebug);
        ASSERT_TRUE(log.Configured());
        KernelApplication::MessageHandler(QtDebugMsg, QMessageLogContext(), QStringLiteral("\"Select\" emit Normal()"));
        EXPECT_TRUE(log.Written().contains("\"Select\" emit Normal()")) << log.Written().toStdString();
    }
    {
        LogAtLevel log(Mavix::Core::eLogInfo);
        ASSERT_TRUE(log.Configured());
        KernelApplication::MessageHandler(QtDebugMsg, QMessageLogContext(), QStringLiteral("a trace nobody asked for"));
        EXPECT_FALSE(log.Written().contains("a trace nobody asked for")) << log.Written().toStdString();
    }
}

// The painter's warnings were always dropped; the rule holds beside the new one.
TEST(KernelApplicationTest, APainterWarningIsDropped)
{
    ChannelRecorder channel;
    KernelApplication::MessageHandler(QtWarningMsg, QMessageLogContext(),
                                      QStringLiteral("QPainter::begin: not active"));
    EXPECT_TRUE(channel.Said().empty()) << channel.Said();
}

} // namespace
