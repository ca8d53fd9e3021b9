/*
 * Checks the names a nested state builds and the debug lines it prints on entry and exit. Each
 * logging test runs a real state machine to its final state while a message handler gathers debug
 * text through one global pointer. That pointer and the handler are process-wide, so they must be
 * put back before the gathered list goes away.
 */
#include <ui_toolkit/edit/NamedState.h>

#include <gtest/gtest.h>

#include <QFinalState>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QState>
#include <QStateMachine>
#include <QStringList>

using namespace Kvl::UiToolkit;

namespace {

QStringList* g_debugLines = nullptr;

void CollectDebugLines(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg && g_debugLines) {
        g_debugLines->append(message);
    }
}

// Collects the debug lines of the states' category, switched on for the
// while: a normal run prints none of them.
class DebugLines {
public:
    // m_lines is built before the handler goes in, and the handler drops lines until g_debugLines
    // is set.
    DebugLines() : m_previous(qInstallMessageHandler(CollectDebugLines))
    {
        g_debugLines = &m_lines;
        QLoggingCategory::setFilterRules(QStringLiteral("kvl.ui.states.debug=true"));
    }
    ~DebugLines()
    {
        QLoggingCategory::setFilterRules(QString());
        // Cleared before m_lines is destroyed, so no late message is written to a dead list.
        g_debugLines = nullptr;
        qInstallMessageHandler(m_previous);
    }
    const QStringList& Lines() const { return m_lines; }

private:
    QStringList m_lines;
    QtMessageHandler m_previous;
};

TEST(NamedState, FullNameStopsAtTheFirstPlainState)
{
    NamedState top(QStringLiteral("top"));
    // The plain QState breaks the chain, so the walk up from child ends at parent and never
    // reaches top.
    QState plain(&top);
    NamedState parent(QStringLiteral("parent"), &plain);
    NamedState child(QStringLiteral("child"), QStringLiteral("[tag]"), &parent);
    EXPECT_EQ(child.GetName(), QStringLiteral("child"));
    EXPECT_EQ(child.GetTag(), QStringLiteral("[tag]"));
    EXPECT_EQ(child.GetFullName(), QStringLiteral("parent->child"));
    EXPECT_EQ(parent.GetFullName(), QStringLiteral("parent"));
}

TEST(NamedState, PrintsNothingUnlessItsCategoryIsSwitchedOn)
{
    QStringList lines;
    g_debugLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(CollectDebugLines);
    // Debug output is on for the default category, so silence shows that the states log under a
    // category of their own.
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);
    {
        QStateMachine machine;
        auto* state = new NamedState(QStringLiteral("quiet"), &machine);
        auto* done = new QFinalState(&machine);
        machine.setInitialState(state);
        // The state leaves as soon as it is entered, so one run covers both entry and exit.
        state->addTransition(state, &QState::entered, done);
        QSignalSpy finished(&machine, &QStateMachine::finished);
        machine.start();
        ASSERT_TRUE(finished.wait(2000));
    }
    qInstallMessageHandler(previous);
    g_debugLines = nullptr;
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

TEST(NamedState, LogsEntryAndExitWithTagAndFullName)
{
    QStateMachine machine;
    auto* parent = new NamedState(QStringLiteral("parent"), &machine);
    auto* child = new NamedState(QStringLiteral("child"), QStringLiteral("[ring]"), parent);
    auto* done = new QFinalState(&machine);
    parent->setInitialState(child);
    machine.setInitialState(parent);
    child->addTransition(child, &QState::entered, done);

    DebugLines debug;
    QSignalSpy finished(&machine, &QStateMachine::finished);
    machine.start();
    ASSERT_TRUE(finished.wait(2000));
    // A parent is entered before its child and left after it; without a tag there is no prefix.
    EXPECT_EQ(
        debug.Lines(),
        (QStringList{QStringLiteral("Entering state: parent"), QStringLiteral("[ring] Entering state: parent->child"),
                     QStringLiteral("[ring] Exiting state: parent->child"), QStringLiteral("Exiting state: parent")}));
}

} // namespace
