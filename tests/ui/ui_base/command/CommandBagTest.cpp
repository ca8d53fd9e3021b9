#include "CommandTestSupport.h"
#include "StatePrinters.h"

#include <ui_base/command/CommandBag.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Kvl::UiBase;
using namespace Kvl::UiBase::Testing;

std::shared_ptr<RecordingCommand> makeCommand(const char* id)
{
    return std::make_shared<RecordingCommand>(QString::fromLatin1(id));
}

QStringList idsOf(const CommandBag& bag)
{
    QStringList ids;
    for (const CommandBagEntry& entry : bag)
        ids.append(entry.first);
    return ids;
}

TEST(CommandBagTest, AnEmptyBagFindsNothing)
{
    CommandBag bag;
    int position = -7;

    EXPECT_EQ(bag.getCommand(QStringLiteral("a"), position), nullptr);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(bag.commandAt(0), nullptr);
    EXPECT_FALSE(bag.removeCommand(QStringLiteral("a")));
    EXPECT_FALSE(bag.hasCommand(QStringLiteral("a")));
}

TEST(CommandBagTest, TheSameObjectIsHeldOnceUnderItsId)
{
    CommandBag bag;
    auto* command = new RecordingCommand(QStringLiteral("a"));
    bool destroyed = false;
    command->destroyed = &destroyed;

    EXPECT_TRUE(bag.addCommand(command));
    EXPECT_FALSE(bag.addCommand(command));
    EXPECT_FALSE(bag.addCommand(bag.front().second));

    EXPECT_EQ(bag.size(), 1u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(bag.getCommand(QStringLiteral("a")), command);
    bag.clear();
    EXPECT_TRUE(destroyed);
}

TEST(CommandBagTest, DifferentObjectsWithOneIdAreKeptAndFoundFirstFirst)
{
    CommandBag bag;
    auto first = makeCommand("a");
    auto second = makeCommand("a");
    ASSERT_TRUE(bag.addCommand(first));
    ASSERT_TRUE(bag.addCommand(second));

    EXPECT_EQ(bag.getCommand(QStringLiteral("a")), first.get());
    EXPECT_TRUE(bag.removeCommand(QStringLiteral("a")));
    EXPECT_EQ(bag.getCommand(QStringLiteral("a")), second.get());
    EXPECT_TRUE(bag.removeCommand(QStringLiteral("a")));
    EXPECT_TRUE(bag.empty());
}

TEST(CommandBagTest, LookupsReportPositionsAndRangesGiveNull)
{
    CommandBag bag;
    auto a = makeCommand("a");
    auto b = makeCommand("b");
    auto c = makeCommand("c");
    bag.addCommand(a);
    bag.addCommand(b);
    bag.addCommand(c);
    int position = -1;

    EXPECT_EQ(bag.getCommand(QStringLiteral("b"), position), b.get());
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(bag.hasCommand(QStringLiteral("absent"), position));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(bag.commandAt(-1), nullptr);
    EXPECT_EQ(bag.commandAt(3), nullptr);
    EXPECT_EQ(bag.commandAt(2), c.get());
    // Lookup by id never inserts; index access stays available.
    EXPECT_EQ(bag[QStringLiteral("absent")], nullptr);
    EXPECT_EQ(bag.size(), 3u);
    EXPECT_EQ(bag[0].second, a);
}

TEST(CommandBagTest, RemovingTheMiddleEntryKeepsTheOrder)
{
    CommandBag bag;
    for (const char* id : {"a", "b", "c"})
        bag.addCommand(makeCommand(id));

    EXPECT_TRUE(bag.removeCommand(QStringLiteral("b")));

    EXPECT_EQ(idsOf(bag), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}

TEST(CommandBagTest, ACopySharesAndKeepsTheCommandsAlive)
{
    bool destroyed = false;
    std::unique_ptr<CommandBag> original = std::make_unique<CommandBag>();
    auto* command = new RecordingCommand(QStringLiteral("a"));
    command->destroyed = &destroyed;
    original->addCommand(command);
    const CommandBag copy = *original;

    original.reset();

    EXPECT_FALSE(destroyed);
    EXPECT_EQ(copy.getCommand(QStringLiteral("a")), command);
}

TEST(CommandBagTest, APlainPointerAddJoinsAnExistingOwner)
{
    auto owned = makeCommand("a");
    const long ownersBefore = owned.use_count();
    CommandBag bag;

    EXPECT_TRUE(bag.addCommand(owned.get()));

    EXPECT_EQ(owned.use_count(), ownersBefore + 1);
    EXPECT_EQ(bag.front().second, owned);
}

} // namespace
