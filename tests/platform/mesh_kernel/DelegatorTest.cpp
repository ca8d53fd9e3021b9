/*
 * Checks how a delegator replaces, clears, ranks and asks its delegate, for receivers registered
 * by raw pointer or by shared pointer. Receivers write "name:value" texts into a journal owned by
 * the fixture, and a test compares the whole journal, so a stray extra call fails it as surely as
 * a missing one. Two helpers turn the kind in a test parameter into the matching registration
 * call. Tests with raw or async receivers drain the main queue before they read the journal; the
 * test that notifies a sync receiver reads it straight after the call.
 */
#include "Mavix/Core/Delegator.h"

#include "Mavix/Core/Dispatch.h"

#include <gtest/gtest.h>

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Testing = Mavix::Core::Testing;

namespace DelegatorTesting {

// Has one method for each request under test: notify goes through delegate, isReady through
// askDelegate and target through askDelegateFor.
class TestProtocol {
public:
    virtual ~TestProtocol() = default;
    virtual void notify(int value) = 0;
    virtual bool isReady() = 0;
    virtual QObject* target() = 0;
};

// Implements the protocol without being a QObject.
class NotAQObject : public TestProtocol {
public:
    void notify(int) override {}
    bool isReady() override { return true; }
    QObject* target() override { return nullptr; }
};

} // namespace DelegatorTesting

namespace {

using DelegatorTesting::TestProtocol;

constexpr int kTimeoutMs = 30000; // a guard against hangs, not a speed target

// Opens the protected requests to the tests.
class TestDelegator : public Mavix::Core::Delegator<TestProtocol> {
public:
    using Delegator::askDelegate;
    using Delegator::askDelegateFor;
    using Delegator::delegate;
};

// Locked, so that a receiver may record on a different thread from the one that reads the texts.
class Journal {
public:
    void Record(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.push_back(text);
    }

    // Returns a copy made under the lock, so a comparison works on a snapshot that later records
    // can't change.
    std::vector<std::string> Texts() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

// Answers isReady and target from public fields that a test sets beforehand. It is not a QObject
// itself, so by raw pointer only the derived QtRecorder is used.
class Recorder : public TestProtocol {
public:
    Recorder(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}

    // A recorder named "old" that gets 4 writes "old:4", so one text proves both the receiver and
    // the argument.
    void notify(int value) override { m_journal.Record(m_name + ":" + std::to_string(value)); }
    bool isReady() override { return ready; }
    QObject* target() override { return targetObject; }

    bool ready = true;
    QObject* targetObject = nullptr;

private:
    std::string m_name;
    // Only a reference: the journal must outlive the recorder. It does here, because the journal
    // belongs to the fixture and the recorders are locals of the test bodies.
    Journal& m_journal;
};

// Adds the QObject base that registration by raw pointer demands. The inherited constructor sets
// no QObject parent, so the shared pointer from MakeRecorder stays the only owner.
class QtRecorder : public QObject, public Recorder {
public:
    using Recorder::Recorder;
};

// The way a receiver is registered: ePlain by raw pointer, eAsync and eSync by shared pointer with
// the flag true or false.
enum class EKind { ePlain, eAsync, eSync };

// The result becomes part of a test name, where GoogleTest allows only letters, digits and
// underscores.
const char* KindName(EKind kind)
{
    switch (kind) {
    case EKind::ePlain: return "Plain";
    case EKind::eAsync: return "Async";
    case EKind::eSync: return "Sync";
    }
    return "?";
}

std::shared_ptr<Recorder> MakeRecorder(EKind kind, const std::string& name, Journal& journal)
{
    if (kind == EKind::ePlain)
        return std::make_shared<QtRecorder>(name, journal);
    return std::make_shared<Recorder>(name, journal);
}

// For ePlain the delegator sees only the raw pointer, so the caller's shared pointer has to live
// as long as the receiver is to be reached.
void SetDelegate(TestDelegator& delegator, EKind kind, const std::shared_ptr<Recorder>& recorder)
{
    if (kind == EKind::ePlain)
        delegator.setDelegate(recorder.get());
    else
        delegator.setDelegate(recorder, kind == EKind::eAsync);
}

void AddObserver(TestDelegator& delegator, EKind kind, const std::shared_ptr<Recorder>& recorder)
{
    if (kind == EKind::ePlain)
        delegator.addObserver(recorder.get());
    else
        delegator.addObserver(recorder, kind == EKind::eAsync);
}

// Drains the main queue on both sides of a test, so that no job left by one test writes into the
// next one's journal. TearDown runs before the members are destroyed, so late jobs still find the
// delegator and the journal.
class DelegatorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs)); }
    void TearDown() override { EXPECT_TRUE(Testing::drainMainQueue(kTimeoutMs)); }

    // A failed assertion leaves this function only; the calling test goes on to its own checks.
    static void Drain() { ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs)); }

    TestDelegator delegator;
    Journal journal;
};

// --- one delegate -----------------------------------------------------------

struct ReplaceCase {
    EKind first;
    EKind second;
};

class DelegatorReplaceTest : public DelegatorTest, public ::testing::WithParamInterface<ReplaceCase> {};

// Both recorders live to the end of the test, so a registration of the first that had survived
// would show up as "first:1".
TEST_P(DelegatorReplaceTest, OnlyTheLastDelegateRemains)
{
    auto first = MakeRecorder(GetParam().first, "first", journal);
    auto second = MakeRecorder(GetParam().second, "second", journal);

    SetDelegate(delegator, GetParam().first, first);
    SetDelegate(delegator, GetParam().second, second);
    delegator.delegate(&TestProtocol::notify, 1);
    Drain();

    EXPECT_EQ(delegator.getDelegate(), second.get());
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"second:1"});
}

// Builds all 3 x 3 = 9 pairs, including a kind replaced by itself.
std::vector<ReplaceCase> EveryPairOfKinds()
{
    std::vector<ReplaceCase> cases;
    for (EKind first : {EKind::ePlain, EKind::eAsync, EKind::eSync}) {
        for (EKind second : {EKind::ePlain, EKind::eAsync, EKind::eSync})
            cases.push_back({first, second});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DelegatorReplaceTest, ::testing::ValuesIn(EveryPairOfKinds()), [](const auto& info) {
    return std::string(KindName(info.param.first)) + "Then" + KindName(info.param.second);
});

struct ClearCase {
    const char* name;
    std::function<void(TestDelegator&)> clear;
};

class DelegatorClearTest : public DelegatorTest, public ::testing::WithParamInterface<ClearCase> {};

// The recorder is still alive when the notification goes out, so an empty journal proves that the
// clearing worked, not that the receiver was gone.
TEST_P(DelegatorClearTest, LeavesNoDelegate)
{
    auto recorder = MakeRecorder(EKind::ePlain, "old", journal);
    SetDelegate(delegator, EKind::ePlain, recorder);

    GetParam().clear(delegator);
    delegator.delegate(&TestProtocol::notify, 1);
    Drain();

    EXPECT_EQ(delegator.getDelegate(), nullptr);
    EXPECT_TRUE(journal.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DelegatorClearTest,
    ::testing::Values(ClearCase{"NullPointer",
                                [](TestDelegator& d) { d.setDelegate(static_cast<TestProtocol*>(nullptr)); }},
                      ClearCase{"EmptySharedPointer",
                                [](TestDelegator& d) { d.setDelegate(std::shared_ptr<TestProtocol>(), true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusal has to come before the old delegate is dropped: after the exception, the old one is
// still returned and still notified.
TEST_F(DelegatorTest, RefusedDelegateKeepsTheOldOne)
{
    auto old = MakeRecorder(EKind::eSync, "old", journal);
    SetDelegate(delegator, EKind::eSync, old);
    DelegatorTesting::NotAQObject refused;

    // Stays empty if nothing is thrown, so the comparison of the text below also catches a missing
    // exception.
    std::string message;
    try {
        delegator.setDelegate(static_cast<TestProtocol*>(&refused));
    } catch (const std::invalid_argument& error) {
        message = error.what();
    }
    delegator.delegate(&TestProtocol::notify, 4);

    // The text starts with the qualified name of the object's real class, although the argument is
    // a TestProtocol pointer. Renaming the class or its namespace changes this text.
    EXPECT_EQ(message, "DelegatorTesting::NotAQObject needs to be a QObject with its lifetime managed by its parent!");
    EXPECT_EQ(delegator.getDelegate(), old.get());
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"old:4"});
}

// --- which observer counts as the delegate ------------------------------------

struct Entry {
    EKind kind;
    const char* name;
    bool alive;
};

// Names must be unique within one case, because the expected recorder is found by its name.
struct PriorityCase {
    const char* name;
    std::vector<Entry> entries; // registered in this order
    const char* expected;       // null: no delegate
};

class DelegatorPriorityTest : public DelegatorTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(DelegatorPriorityTest, GetDelegateTakesTheFirstEntryOfTheFirstNonEmptyList)
{
    std::vector<std::shared_ptr<Recorder>> recorders;
    Recorder* expected = nullptr;
    for (const Entry& entry : GetParam().entries) {
        recorders.push_back(MakeRecorder(entry.kind, entry.name, journal));
        AddObserver(delegator, entry.kind, recorders.back());
        if (GetParam().expected != nullptr && std::string(GetParam().expected) == entry.name)
            expected = recorders.back().get();
    }
    // Runs after all registrations, so an entry dies while it is registered. Resetting empties the
    // slot without removing it, which keeps the indexes in step with the entries.
    for (size_t i = 0; i < recorders.size(); ++i) {
        if (!GetParam().entries[i].alive)
            recorders[i].reset();
    }

    EXPECT_EQ(delegator.getDelegate(), expected);
}

// The kind outranks the order of registration: with s, a, p1, p2 registered in turn, p1 is
// expected. A dead entry is not skipped: with a, a destroyed p1 and a live p2, the result is null,
// neither p2 nor a.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelegatorPriorityTest,
    ::testing::Values(
        PriorityCase{"PlainFirst",
                     {{EKind::eSync, "s", true},
                      {EKind::eAsync, "a", true},
                      {EKind::ePlain, "p1", true},
                      {EKind::ePlain, "p2", true}},
                     "p1"},
        PriorityCase{"AsyncWithoutPlain", {{EKind::eSync, "s", true}, {EKind::eAsync, "a", true}}, "a"},
        PriorityCase{"SyncOnly", {{EKind::eSync, "s1", true}, {EKind::eSync, "s2", true}}, "s1"},
        PriorityCase{"None", {}, nullptr},
        PriorityCase{"DestroyedPlainHidesTheRest",
                     {{EKind::eAsync, "a", true}, {EKind::ePlain, "p1", false}, {EKind::ePlain, "p2", true}},
                     nullptr},
        PriorityCase{"ExpiredAsyncHidesSync", {{EKind::eSync, "s", true}, {EKind::eAsync, "a", false}}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- asking the delegate ----------------------------------------------------

struct AskCase {
    const char* name;
    bool hasDelegate;
    EKind kind;
    bool answer;
};

class DelegatorAskTest : public DelegatorTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(DelegatorAskTest, ReturnsTheDelegatesAnswerOrANeutralOne)
{
    const AskCase& c = GetParam();
    QObject target;
    auto recorder = MakeRecorder(c.kind, "d", journal);
    recorder->ready = c.answer;
    recorder->targetObject = &target;
    if (c.hasDelegate)
        SetDelegate(delegator, c.kind, recorder);

    // A delegate that answers no and a missing delegate both give false here; the target below
    // tells them apart. The case without a delegate sets the answer to true, so its false can't
    // come from the recorder.
    EXPECT_EQ(delegator.askDelegate(&TestProtocol::isReady), c.hasDelegate && c.answer);
    EXPECT_EQ(delegator.askDelegateFor(&TestProtocol::target), c.hasDelegate ? &target : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelegatorAskTest,
    ::testing::Values(AskCase{"NoDelegate", false, EKind::ePlain, true}, AskCase{"PlainYes", true, EKind::ePlain, true},
                      AskCase{"PlainNo", true, EKind::ePlain, false}, AskCase{"AsyncYes", true, EKind::eAsync, true},
                      AskCase{"SyncYes", true, EKind::eSync, true}, AskCase{"SyncNo", true, EKind::eSync, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
