#include "Mavix/Core/Broadcaster.h"

#include "Mavix/Core/Dispatch.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Mavix::Core::Broadcaster;
namespace Testing = Mavix::Core::Testing;

namespace BroadcasterTesting {

class TestProtocol {
public:
    virtual ~TestProtocol() = default;
    virtual void notify(int value) = 0;
    virtual void text(const QString& text) = 0;
    virtual int answer() = 0;
};

// Implements the protocol without being a QObject.
class NotAQObject : public TestProtocol {
public:
    void notify(int) override {}
    void text(const QString&) override {}
    int answer() override { return 0; }
};

} // namespace BroadcasterTesting

namespace {

using BroadcasterTesting::TestProtocol;
using TestBroadcaster = Broadcaster<TestProtocol>;

constexpr int kTimeoutMs = 30000; // a guard against hangs, not a speed target

struct Call {
    std::string text;
    bool onMainThread;
};

// Every call of every observer of one test, in the order they happened.
class Journal {
public:
    void Record(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back({text, Mavix::Core::isMainThread()});
    }

    std::vector<Call> Calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Call& call : Calls())
            texts.push_back(call.text);
        return texts;
    }

    std::vector<std::string> SortedTexts() const
    {
        std::vector<std::string> texts = Texts();
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

class Recorder : public TestProtocol {
public:
    Recorder(std::string name, Journal& journal, int answer)
        : m_name(std::move(name)), m_journal(journal), m_answer(answer)
    {}

    void notify(int value) override
    {
        m_journal.Record(m_name + ":" + std::to_string(value));
        if (m_onFirstNotify)
            std::exchange(m_onFirstNotify, nullptr)();
    }

    void text(const QString& text) override { m_journal.Record(m_name + ":" + text.toStdString()); }

    int answer() override
    {
        m_journal.Record(m_name + "?");
        return m_answer;
    }

    void OnFirstNotify(std::function<void()> hook) { m_onFirstNotify = std::move(hook); }

private:
    std::string m_name;
    Journal& m_journal;
    int m_answer;
    std::function<void()> m_onFirstNotify;
};

class QtRecorder : public QObject, public Recorder {
public:
    using Recorder::Recorder;
};

enum class EKind { ePlain, eAsync, eSync };

const char* KindName(EKind kind)
{
    switch (kind) {
    case EKind::ePlain: return "Plain";
    case EKind::eAsync: return "Async";
    case EKind::eSync: return "Sync";
    }
    return "?";
}

// Plain observers are Qt objects; the test owns every observer, so that it can
// destroy one whenever the case asks.
std::shared_ptr<Recorder> MakeObserver(EKind kind, const std::string& name, Journal& journal, int answer = 0)
{
    if (kind == EKind::ePlain)
        return std::make_shared<QtRecorder>(name, journal, answer);
    return std::make_shared<Recorder>(name, journal, answer);
}

void Register(TestBroadcaster& broadcaster, EKind kind, const std::shared_ptr<Recorder>& observer)
{
    if (kind == EKind::ePlain)
        broadcaster.addObserver(observer.get());
    else
        broadcaster.addObserver(observer, kind == EKind::eAsync);
}

void Unregister(TestBroadcaster& broadcaster, EKind kind, const std::shared_ptr<Recorder>& observer)
{
    if (kind == EKind::ePlain)
        broadcaster.removeObserver(observer.get());
    else
        broadcaster.removeObserver(std::shared_ptr<TestProtocol>(observer));
}

std::shared_ptr<Recorder> AddObserver(TestBroadcaster& broadcaster, EKind kind, const std::string& name,
                                      Journal& journal, int answer = 0)
{
    std::shared_ptr<Recorder> observer = MakeObserver(kind, name, journal, answer);
    Register(broadcaster, kind, observer);
    return observer;
}

std::string InvalidArgumentText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return {};
}

// Pumps the main queue until done is set; fails if it never is.
void PumpUntil(const std::atomic<bool>& done)
{
    QDeadlineTimer guard(kTimeoutMs);
    while (!done.load()) {
        ASSERT_FALSE(guard.hasExpired()) << "the awaited call never finished";
        ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class BroadcasterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs)); }
    void TearDown() override { EXPECT_TRUE(Testing::drainMainQueue(kTimeoutMs)); }

    static void Drain() { ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs)); }

    TestBroadcaster broadcaster;
    Journal journal;
};

// --- when and where each kind is notified ---------------------------------

struct DeliveryCase {
    EKind kind;
    bool calledBeforeBroadcastReturns;
    bool calledOnMainThread;
};

class BroadcasterDeliveryTest : public BroadcasterTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(BroadcasterDeliveryTest, NotifiesOnTheQueueOfItsKind)
{
    const DeliveryCase& c = GetParam();
    auto observer = AddObserver(broadcaster, c.kind, "o", journal);

    std::thread worker([this] { broadcaster.broadcast(&TestProtocol::notify, 7); });
    worker.join();
    EXPECT_EQ(journal.Calls().size(), c.calledBeforeBroadcastReturns ? 1u : 0u);

    Drain();
    const std::vector<Call> calls = journal.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "o:7");
    EXPECT_EQ(calls[0].onMainThread, c.calledOnMainThread);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BroadcasterDeliveryTest,
                         ::testing::Values(DeliveryCase{EKind::ePlain, false, true},
                                           DeliveryCase{EKind::eAsync, false, true},
                                           DeliveryCase{EKind::eSync, true, false}),
                         [](const auto& info) { return std::string(KindName(info.param.kind)); });

TEST_F(BroadcasterTest, KeepsListOrderPlainBeforeAsynchronous)
{
    auto plainA = AddObserver(broadcaster, EKind::ePlain, "plainA", journal);
    auto asyncA = AddObserver(broadcaster, EKind::eAsync, "asyncA", journal);
    auto syncA = AddObserver(broadcaster, EKind::eSync, "syncA", journal);
    auto plainB = AddObserver(broadcaster, EKind::ePlain, "plainB", journal);
    auto asyncB = AddObserver(broadcaster, EKind::eAsync, "asyncB", journal);
    auto syncB = AddObserver(broadcaster, EKind::eSync, "syncB", journal);

    broadcaster.broadcast(&TestProtocol::notify, 1);
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"syncA:1", "syncB:1"}));

    Drain();
    EXPECT_EQ(journal.Texts(),
              (std::vector<std::string>{"syncA:1", "syncB:1", "plainA:1", "plainB:1", "asyncA:1", "asyncB:1"}));
}

TEST_F(BroadcasterTest, JobCarriesItsOwnCopyOfTheArguments)
{
    char buffer[16] = "first";
    QString text = QStringLiteral("alpha");
    auto observer = AddObserver(broadcaster, EKind::eAsync, "o", journal);

    broadcaster.broadcast(&TestProtocol::text, buffer);
    broadcaster.broadcast(&TestProtocol::text, text);
    std::strcpy(buffer, "later");
    text = QStringLiteral("beta");
    Drain();

    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"o:first", "o:alpha"}));
}

TEST_F(BroadcasterTest, PendingJobOutlivesTheBroadcaster)
{
    auto broadcasterOnHeap = std::make_unique<TestBroadcaster>();
    auto observer = AddObserver(*broadcasterOnHeap, EKind::ePlain, "o", journal);

    broadcasterOnHeap->broadcast(&TestProtocol::notify, 3);
    broadcasterOnHeap.reset();
    Drain();

    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"o:3"});
}

// --- dead observers ---------------------------------------------------------

struct DeadObserverCase {
    const char* name;
    EKind kind;
    bool dieAfterBroadcastCall; // false: before it
};

class BroadcasterDeadObserverTest : public BroadcasterTest, public ::testing::WithParamInterface<DeadObserverCase> {};

TEST_P(BroadcasterDeadObserverTest, SkipsIt)
{
    const DeadObserverCase& c = GetParam();
    auto doomed = AddObserver(broadcaster, c.kind, "doomed", journal);
    auto survivor = AddObserver(broadcaster, c.kind, "survivor", journal);

    if (!c.dieAfterBroadcastCall)
        doomed.reset();
    broadcaster.broadcast(&TestProtocol::notify, 1);
    doomed.reset();
    Drain();

    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"survivor:1"});
}

INSTANTIATE_TEST_SUITE_P(Cases, BroadcasterDeadObserverTest,
                         ::testing::Values(DeadObserverCase{"DestroyedQObject", EKind::ePlain, false},
                                           DeadObserverCase{"ExpiredAsync", EKind::eAsync, false},
                                           DeadObserverCase{"ExpiredSync", EKind::eSync, false},
                                           DeadObserverCase{"QObjectDestroyedBeforeJobRuns", EKind::ePlain, true},
                                           DeadObserverCase{"AsyncExpiredBeforeJobRuns", EKind::eAsync, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- registration -----------------------------------------------------------

class BroadcasterKindTest : public BroadcasterTest, public ::testing::WithParamInterface<EKind> {};

TEST_P(BroadcasterKindTest, ObserverRegisteredTwiceIsNotifiedTwice)
{
    auto observer = AddObserver(broadcaster, GetParam(), "o", journal);
    Register(broadcaster, GetParam(), observer);

    broadcaster.broadcast(&TestProtocol::notify, 5);
    Drain();

    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"o:5", "o:5"}));
}

TEST_P(BroadcasterKindTest, RemoveTakesEveryEntryOfTheObserverAndNoOther)
{
    auto observer = AddObserver(broadcaster, GetParam(), "o", journal);
    auto other = AddObserver(broadcaster, GetParam(), "other", journal);
    Register(broadcaster, GetParam(), observer);

    Unregister(broadcaster, GetParam(), observer);
    broadcaster.broadcast(&TestProtocol::notify, 2);
    Drain();

    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"other:2"});
}

TEST_P(BroadcasterKindTest, RemoveAllObserversLeavesNone)
{
    auto observer = AddObserver(broadcaster, GetParam(), "o", journal);

    broadcaster.removeAllObservers();
    broadcaster.broadcast(&TestProtocol::notify, 2);
    Drain();

    EXPECT_TRUE(journal.Texts().empty());
}

// The one that unregisters and registers others during the first broadcast is
// of the kind under test; the others are of every kind.
TEST_P(BroadcasterKindTest, ChangesDuringANotificationTakeEffectFromTheNextBroadcast)
{
    const std::vector<EKind> kinds{EKind::ePlain, EKind::eAsync, EKind::eSync};
    auto changer = AddObserver(broadcaster, GetParam(), "changer", journal);
    std::vector<std::shared_ptr<Recorder>> leavers;
    std::vector<std::shared_ptr<Recorder>> joiners;
    for (EKind kind : kinds) {
        leavers.push_back(AddObserver(broadcaster, kind, std::string("leaver") + KindName(kind), journal));
        joiners.push_back(MakeObserver(kind, std::string("joiner") + KindName(kind), journal));
    }
    changer->OnFirstNotify([&] {
        for (size_t i = 0; i < kinds.size(); ++i) {
            Unregister(broadcaster, kinds[i], leavers[i]);
            Register(broadcaster, kinds[i], joiners[i]);
        }
    });

    broadcaster.broadcast(&TestProtocol::notify, 1);
    Drain();
    EXPECT_EQ(journal.SortedTexts(),
              (std::vector<std::string>{"changer:1", "leaverAsync:1", "leaverPlain:1", "leaverSync:1"}));

    journal.Clear();
    broadcaster.broadcast(&TestProtocol::notify, 2);
    Drain();
    EXPECT_EQ(journal.SortedTexts(),
              (std::vector<std::string>{"changer:2", "joinerAsync:2", "joinerPlain:2", "joinerSync:2"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BroadcasterKindTest, ::testing::Values(EKind::ePlain, EKind::eAsync, EKind::eSync),
                         [](const auto& info) { return std::string(KindName(info.param)); });

TEST_F(BroadcasterTest, PlainObserverThatIsNoQObjectIsRefusedWithItsClassName)
{
    BroadcasterTesting::NotAQObject notAQObject;
    TestProtocol* observer = &notAQObject;

    EXPECT_EQ(InvalidArgumentText([&] { broadcaster.addObserver(observer); }),
              "BroadcasterTesting::NotAQObject needs to be a QObject with its lifetime managed by its parent!");
    EXPECT_NO_THROW(broadcaster.removeObserver(observer));
    EXPECT_NO_THROW(broadcaster.removeObserver(static_cast<TestProtocol*>(nullptr)));
    EXPECT_NO_THROW(broadcaster.addObserver(static_cast<TestProtocol*>(nullptr)));
    EXPECT_NO_THROW(broadcaster.addObserver(std::shared_ptr<TestProtocol>(), true));
    EXPECT_EQ(broadcaster.broadcastCollect(&TestProtocol::answer), std::vector<int>{});
}

TEST_F(BroadcasterTest, ParentlessQObjectCanBeAddedAndRemoved)
{
    QtRecorder parentless("o", journal, 0);
    ASSERT_EQ(parentless.parent(), nullptr);

    broadcaster.addObserver(&parentless);
    broadcaster.broadcast(&TestProtocol::notify, 1);
    Drain();
    EXPECT_NO_THROW(broadcaster.removeObserver(&parentless));
    broadcaster.broadcast(&TestProtocol::notify, 2);
    Drain();

    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"o:1"});
}

TEST_F(BroadcasterTest, SharedObserverIsRemovedFromBothLists)
{
    auto observer = std::make_shared<Recorder>("o", journal, 0);
    broadcaster.addObserver(observer, true);
    broadcaster.addObserver(observer, false);

    broadcaster.removeObserver(std::shared_ptr<TestProtocol>(observer));
    broadcaster.broadcast(&TestProtocol::notify, 1);
    Drain();

    EXPECT_TRUE(journal.Texts().empty());
}

// --- collecting answers -----------------------------------------------------

void AddAnsweringObservers(TestBroadcaster& broadcaster, Journal& journal,
                           std::vector<std::shared_ptr<Recorder>>& observers)
{
    observers.push_back(AddObserver(broadcaster, EKind::eSync, "sync", journal, 30));
    observers.push_back(AddObserver(broadcaster, EKind::eAsync, "async", journal, 20));
    observers.push_back(AddObserver(broadcaster, EKind::ePlain, "plainA", journal, 10));
    observers.push_back(AddObserver(broadcaster, EKind::ePlain, "plainB", journal, 11));
    observers.push_back(AddObserver(broadcaster, EKind::eAsync, "expired", journal, 99));
    observers.back().reset();
}

TEST_F(BroadcasterTest, CollectsPlainThenAsynchronousThenSynchronousAnswers)
{
    std::vector<std::shared_ptr<Recorder>> observers;
    AddAnsweringObservers(broadcaster, journal, observers);

    EXPECT_EQ(broadcaster.broadcastCollect(&TestProtocol::answer), (std::vector<int>{10, 11, 20, 30}));
    for (const Call& call : journal.Calls())
        EXPECT_TRUE(call.onMainThread) << call.text;
}

TEST_F(BroadcasterTest, CollectsFromAWorkerThreadAsTheMainThreadRuns)
{
    std::vector<std::shared_ptr<Recorder>> observers;
    AddAnsweringObservers(broadcaster, journal, observers);
    std::atomic<bool> done{false};
    std::vector<int> answers;

    std::thread worker([&] {
        answers = broadcaster.broadcastCollect(&TestProtocol::answer);
        done = true;
    });
    PumpUntil(done);
    worker.join();

    EXPECT_EQ(answers, (std::vector<int>{10, 11, 20, 30}));
    std::map<std::string, bool> onMainThread;
    for (const Call& call : journal.Calls())
        onMainThread[call.text] = call.onMainThread;
    EXPECT_EQ(onMainThread,
              (std::map<std::string, bool>{{"plainA?", true}, {"plainB?", true}, {"async?", true}, {"sync?", false}}));
}

// --- concurrency ------------------------------------------------------------

TEST_F(BroadcasterTest, ConcurrentBroadcastsDeliverEveryCallInEachPostersOrder)
{
    constexpr int kThreads = 8;
    constexpr int kCallsEach = 200;
    std::vector<std::shared_ptr<Recorder>> observers;
    for (EKind kind : {EKind::ePlain, EKind::eAsync, EKind::eSync})
        observers.push_back(AddObserver(broadcaster, kind, KindName(kind), journal));

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([this, t] {
            for (int i = 0; i < kCallsEach; ++i)
                broadcaster.broadcast(&TestProtocol::notify, t * kCallsEach + i);
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    Drain();

    // Per observer and poster: the values seen, which must be that poster's calls in order.
    std::map<std::string, std::vector<std::vector<int>>> seen;
    for (const std::string& text : journal.Texts()) {
        const size_t colon = text.find(':');
        const int value = std::stoi(text.substr(colon + 1));
        auto& byPoster = seen[text.substr(0, colon)];
        byPoster.resize(kThreads);
        byPoster[static_cast<size_t>(value / kCallsEach)].push_back(value);
    }
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [observer, byPoster] : seen) {
        for (int t = 0; t < kThreads; ++t) {
            std::vector<int> expected(kCallsEach);
            for (int i = 0; i < kCallsEach; ++i)
                expected[static_cast<size_t>(i)] = t * kCallsEach + i;
            EXPECT_EQ(byPoster[static_cast<size_t>(t)], expected) << observer << " from poster " << t;
        }
    }
}

} // namespace
