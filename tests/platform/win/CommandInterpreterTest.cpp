// The batch-script interpreter is found next to the running program, where the
// build puts the interpreter program.
#include <Kvl/Platform/CommandInterpreter.h>
#include <Kvl/Platform/ProcessInfo.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

using namespace Kvl;

TEST(CommandInterpreter, IsTheInterpreterProgramInTheProgramFolder)
{
    const QFileInfo interpreter(QString::fromStdWString(Platform::CommandInterpreterPath()));
    const QFileInfo program(QString::fromStdWString(Platform::CurrentExecutablePath()));
    ASSERT_FALSE(program.filePath().isEmpty());
    EXPECT_TRUE(interpreter.isAbsolute());
    EXPECT_EQ(interpreter.fileName(), QStringLiteral("cmd.exe"));
    EXPECT_EQ(interpreter.absoluteDir(), program.absoluteDir());
    EXPECT_TRUE(interpreter.isFile() && interpreter.isExecutable()) << interpreter.filePath().toStdString();
}

} // namespace
