/*
 * Checks that a ScopedConnection links a signal to a slot or another signal for no longer than it
 * lives itself, and that IsConnected tells whether the link exists. QAction plays both ends:
 * trigger() and hover() fire the signals, and the checked state records the slot calls. As
 * toggle() flips that state, one call leaves the receiver checked and an unwanted second one would
 * clear it.
 */
#include <ui_base/toolkit/ScopedConnection.h>

#include <gtest/gtest.h>

#include <QAction>

#include <memory>

using Kvl::UiBase::ScopedConnection;

namespace {

// A checkable action: toggle() is the slot and its checked state the record.
std::unique_ptr<QAction> makeReceiver()
{
    auto action = std::make_unique<QAction>(nullptr);
    action->setCheckable(true);
    return action;
}

TEST(ScopedConnectionTest, ConnectsUntilItIsDestroyed)
{
    QAction sender(nullptr);
    auto receiver = makeReceiver();
    {
        ScopedConnection connection(&sender, SIGNAL(triggered()), receiver.get(), SLOT(toggle()));
        EXPECT_TRUE(connection.IsConnected());
        sender.trigger();
        EXPECT_TRUE(receiver->isChecked());
    }
    sender.trigger();
    // Still checked, so the second trigger did not arrive.
    EXPECT_TRUE(receiver->isChecked());
}

TEST(ScopedConnectionTest, EndsWhenEitherEndIsDestroyed)
{
    for (bool killSender : {true, false}) {
        SCOPED_TRACE(killSender ? "sender destroyed" : "receiver destroyed");
        auto sender = std::make_unique<QAction>(nullptr);
        auto receiver = makeReceiver();
        // Held on the heap so that it can be destroyed at a chosen moment, after one of its ends.
        auto connection =
            std::make_unique<ScopedConnection>(sender.get(), SIGNAL(triggered()), receiver.get(), SLOT(toggle()));
        if (killSender)
            sender.reset();
        else
            receiver.reset();
        EXPECT_FALSE(connection->IsConnected());
        // Destroying the connection later must not touch the dead end.
        connection.reset();
        if (sender)
            sender->trigger();
    }
}

TEST(ScopedConnectionTest, SenderFormConnectsTheSenderToItself)
{
    auto action = makeReceiver();
    // Uses hovered() because trigger() flips a checkable action by itself, which would blur the
    // result.
    ScopedConnection connection(action.get(), SIGNAL(hovered()), SLOT(toggle()));
    EXPECT_TRUE(connection.IsConnected());
    action->hover();
    EXPECT_TRUE(action->isChecked());
}

TEST(ScopedConnectionTest, ConnectionToASignalRelaysIt)
{
    QAction sender(nullptr);
    QAction relay(nullptr);
    auto receiver = makeReceiver();
    ScopedConnection first(&sender, SIGNAL(triggered()), &relay, SIGNAL(hovered()));
    ScopedConnection second(&relay, SIGNAL(hovered()), receiver.get(), SLOT(toggle()));
    sender.trigger();
    EXPECT_TRUE(receiver->isChecked());
}

TEST(ScopedConnectionTest, UnknownSignalIsNotConnected)
{
    QAction sender(nullptr);
    auto receiver = makeReceiver();
    // String-based connections are resolved at run time, so a wrong name compiles and shows only
    // in IsConnected().
    ScopedConnection connection(&sender, SIGNAL(noSuchSignal()), receiver.get(), SLOT(toggle()));
    EXPECT_FALSE(connection.IsConnected());
    ScopedConnection none(nullptr, SIGNAL(triggered()), receiver.get(), SLOT(toggle()));
    EXPECT_FALSE(none.IsConnected());
}

} // namespace
