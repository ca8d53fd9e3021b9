// The open of a document as a table of event sequences: each row drives one
// operation through the events the view and the works would send, and checks
// where it ends and what the user was shown on the way.
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_toolkit/meshview/document/IMeshDocumentHost.h>
#include <ui_toolkit/meshview/document/IMeshDocumentWorks.h>
#include <ui_toolkit/meshview/document/MeshDocumentOperation.h>
#include <ui_toolkit/progress/JobProgress.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace {

using Kvl::Services::DocumentStatus;
using Kvl::UiToolkit::MeshDocumentCheck;
using Kvl::UiToolkit::MeshDocumentOperation;
using EState = MeshDocumentOperation::EState;
using Document = MeshDocumentOperation::Document;

// The view's side, recorded: each call one short line.
class RecordingHost : public Kvl::UiToolkit::IMeshDocumentHost {
public:
    // A busy host refuses before anything is logged, so the AnotherJobHasTheTurn row expects just
    // "close" and no "io+". A granted turn stores the operation, which is what isCurrent() and
    // endDocumentIO() compare against later.
    bool beginDocumentIO(const std::shared_ptr<MeshDocumentOperation>& operation) override
    {
        if (busy)
            return false;
        log << "io+";
        current = operation;
        return true;
    }
    // The turn goes back only when the operation that holds it asks, compared by address. A call
    // from any other operation leaves no "io-" in the log, so a second release would not show up
    // as an effect.
    void endDocumentIO(const MeshDocumentOperation& operation) override
    {
        if (current.get() != &operation)
            return;
        log << "io-";
        current.reset();
    }
    bool isCurrent(const MeshDocumentOperation& operation) const override { return current.get() == &operation; }
    // The call is logged before the decision, which is why each row's effects begin with "close".
    // The callback runs inside this call, so by the time open() returns the operation has already
    // moved on to its next step. When the document is kept, the callback never runs.
    bool closeShownDocument(const std::function<void()>& closed) override
    {
        log << "close";
        if (keepShownDocument)
            return false;
        closed();
        return true;
    }
    // "show load 2/2": the notice's first word and the stage.
    void showProgress(const std::shared_ptr<Kvl::UiToolkit::JobProgress>& progress) override
    {
        // The wording of the notice is reduced to a short line: a text starting with "Repairing"
        // that contains "stage 1 of 2" becomes "show repair 1/2". A text with none of the three
        // known beginnings is logged whole, so a changed wording appears in the failure message.
        const QString text = progress->text(0);
        const QString kind = text.startsWith("Loading")      ? "load"
                             : text.startsWith("Repairing")  ? "repair"
                             : text.startsWith("Converting") ? "convert"
                                                             : text;
        // Matches single digits only. A notice that names no stage counts as a single-stage job
        // and is logged as "1/1".
        const QRegularExpressionMatch stage = QRegularExpression("stage (\\d) of (\\d)").match(text);
        log << "show " + kind + " " + (stage.hasMatch() ? stage.captured(1) + "/" + stage.captured(2) : "1/1");
    }
    void hideProgress() override { log << "hide"; }
    // The step is kept instead of run, and nothing is logged; the eNotice event runs it. This lets
    // a row put an event between the notice and the start of the work, as EscBeforeTheLoadBegins
    // does: its step runs after the cancel and must not start a load.
    void whenProgressShown(const std::function<void()>& step) override { shown = step; }
    // An empty result means the user declined to overwrite, and the operation then ends cancelled
    // without ever taking the turn. Rows without an existing scan.qvm expect no "target?", so the
    // question must come only when there is something to overwrite.
    QString chooseConversionTarget(const QString&, const QString& target) override
    {
        log << "target?";
        return keepExistingPackage ? QString() : target;
    }
    bool askRepair() override
    {
        log << "ask";
        return repairAnswer;
    }
    void warn(const QString& text) override { log << "warn " + text; }
    void showError(const QString& text) override { log << "error " + text; }
    // Expected twice when the load reported ready, once at that report and once at the end, and
    // only once when the load ended without such a report.
    void showScene(const Document&) override { log << "scene"; }
    void finishShownScene(const Document&) override { log << "usable"; }
    // Expected once per opened document, right after the first "scene" of an early showing or
    // after "usable" otherwise. A second "frame" would move the camera again while the user is
    // already looking at the model.
    void frameModel(const Document&) override { log << "frame"; }
    // Expected only for progress that follows the ready report. In the SoundPackage row the
    // eProgress before eReady adds nothing to the log, the one after it adds "repaint".
    void repaintLoad() override { log << "repaint"; }
    // Logged whether or not a document is passed, since a damaged load ends with a null one. A
    // load the service refused expects no "drop", because no document came of it.
    void dropFailedDocument(const Document&) override { log << "drop"; }

    // The switches below are copied from the row before open() and stand for the answers of the
    // user and of the view.
    bool busy = false;
    bool keepShownDocument = false;
    bool keepExistingPackage = false;
    bool repairAnswer = true;
    // Holder of the turn, null when no operation has it. The test checks at its end that it is
    // null again.
    std::shared_ptr<MeshDocumentOperation> current;
    std::function<void()> shown;
    QStringList log;
};

// The works' side: every start is accepted (unless told otherwise) and
// recorded; their ends come from the rows.
class RecordingWorks : public Kvl::UiToolkit::IMeshDocumentWorks {
public:
    // The handlers are ignored, so a load never ends by itself; send() reports its end. A refused
    // load is still logged, so LoadRefusedByTheService expects "load judged" before the warning.
    // "load as-is" is expected only after the user declined the repair.
    bool startLoad(const QString&, Mavix::IO::EPackageCheck check, const Kvl::Services::DocumentCompletionHandler&,
                   const Kvl::Services::DocumentProgressHandler&) override
    {
        *log << (check == Mavix::IO::EPackageCheck::eAsItIs ? "load as-is" : "load judged");
        return acceptLoad;
    }
    // A fixed id keeps the expected line "cancel doc" independent of the path.
    QString documentIdOf(const QString&) override { return "doc"; }
    // Accepting the cancel does not end the load. In EscDuringTheLoad the operation keeps the turn
    // after "cancel doc", leaves a second Esc unconsumed, and gives the turn back only on
    // eAborted.
    bool cancelLoad(const QString& id) override
    {
        *log << "cancel " + id;
        return true;
    }
    // There is no call to cancel a conversion or a repair. After Esc the operation waits for the
    // work's own end, and even a successful one then leads to eCancelled instead of a load.
    bool startConversion(const QString&, const QString&, const Kvl::Services::DocumentStatusHandler&,
                         const Fraction&) override
    {
        *log << "convert";
        return true;
    }
    bool startRepair(const QString&, const std::function<void(bool)>&, const Fraction&) override
    {
        *log << "repair";
        return true;
    }

    bool acceptLoad = true;
    // Points at the host's log and must be set before the operation is opened, since each start
    // writes through it unchecked.
    QStringList* log = nullptr;
};

// What a row can send; send() turns each value into one call on the operation, or into the step
// the host has kept.
enum class EEvent {
    eNotice,   // the fraction has been drawn
    eReady,    // the load judged the package sound
    eProgress, // the load read more
    eLoaded,
    eDamaged,
    eLoadFailed,
    eAborted,
    eConverted,
    eConversionFailed,
    eRepaired,
    eRepairFailed,
    eEsc,
    eEscIgnored // Esc that must not be consumed
};

// The rows fill this by position, so the order of the fields matters and a later flag needs all
// earlier ones written out. LoadRefusedByTheService ends in "true, false, false, false, false,
// false" to reach acceptLoad. A new field belongs at the end, with a default.
struct Row {
    const char* name;
    const char* file; // "scan.ply" is converted first
    std::vector<EEvent> events;
    EState final;
    QStringList effects; // host and works calls in order, from the open on
    bool repairAnswer = true;
    bool targetExists = false;
    // Has an effect only together with targetExists, as the question is not asked otherwise.
    bool keepExistingPackage = false;
    bool busy = false;
    bool keepShownDocument = false;
    bool acceptLoad = true;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name where it would
// otherwise dump the object's bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// Must stay above kRows: both are initialized at run time in the order of their definition, and
// the rows copy this string. It includes the "warn " that the host puts before the text.
const QString kUnableToLoad = "warn Unable to load mesh.";

// clang-format off
const Row kRows[] = {
    {"SoundPackage", "model.qvm", {EEvent::eNotice, EEvent::eProgress, EEvent::eReady, EEvent::eProgress, EEvent::eLoaded},
     EState::eShown,
     {"close", "io+", "show load 1/1", "load judged", "scene", "frame", "repaint", "hide", "io-", "scene", "usable"}},
    {"SoundPackageEndedBeforeItsVerdictWasHeard", "model.qvm", {EEvent::eNotice, EEvent::eLoaded},
     EState::eShown,
     {"close", "io+", "show load 1/1", "load judged", "hide", "io-", "scene", "usable", "frame"}},
    {"DamagedAndRepaired", "model.qvm", {EEvent::eNotice, EEvent::eDamaged, EEvent::eRepaired, EEvent::eReady, EEvent::eLoaded},
     EState::eShown,
     {"close", "io+", "show load 1/1", "load judged", "drop", "hide", "ask", "repair", "show repair 1/2", "hide",
      "load judged", "show load 2/2", "scene", "frame", "hide", "io-", "scene", "usable"}},
    {"DamagedAndDeclinedOpensAsItIs", "model.qvm", {EEvent::eNotice, EEvent::eDamaged, EEvent::eLoaded},
     EState::eShown,
     {"close", "io+", "show load 1/1", "load judged", "drop", "hide", "ask", "load as-is", "show load 1/1", "hide",
      "io-", "scene", "usable", "frame"}, false},
    {"DamagedAgainAfterTheRepairFails", "model.qvm", {EEvent::eNotice, EEvent::eDamaged, EEvent::eRepaired, EEvent::eDamaged},
     EState::eFailed,
     {"close", "io+", "show load 1/1", "load judged", "drop", "hide", "ask", "repair", "show repair 1/2", "hide",
      "load judged", "show load 2/2", "hide", "io-", "drop", kUnableToLoad}},
    {"RepairFailedLoadsWhatIsThere", "model.qvm", {EEvent::eNotice, EEvent::eDamaged, EEvent::eRepairFailed, EEvent::eLoaded},
     EState::eShown,
     {"close", "io+", "show load 1/1", "load judged", "drop", "hide", "ask", "repair", "show repair 1/2", "hide",
      "warn Failed to repair the qvm.", "load judged", "show load 1/1", "hide", "io-", "scene", "usable", "frame"}},
    {"LoadFails", "model.qvm", {EEvent::eNotice, EEvent::eLoadFailed},
     EState::eFailed,
     {"close", "io+", "show load 1/1", "load judged", "hide", "io-", "drop", kUnableToLoad}},
    {"LoadRefusedByTheService", "model.qvm", {EEvent::eNotice},
     EState::eFailed,
     {"close", "io+", "show load 1/1", "load judged", "hide", "io-", kUnableToLoad},
     true, false, false, false, false, false},
    {"EscBeforeTheLoadBegins", "model.qvm", {EEvent::eEsc, EEvent::eNotice},
     EState::eCancelled,
     {"close", "io+", "show load 1/1", "hide", "io-"}},
    {"EscDuringTheLoad", "model.qvm", {EEvent::eNotice, EEvent::eEsc, EEvent::eEscIgnored, EEvent::eAborted},
     EState::eCancelled,
     {"close", "io+", "show load 1/1", "load judged", "cancel doc", "hide", "io-", "drop"}},
    {"EscDuringTheRepairWaitsForIt", "model.qvm", {EEvent::eNotice, EEvent::eDamaged, EEvent::eEsc, EEvent::eRepaired},
     EState::eCancelled,
     {"close", "io+", "show load 1/1", "load judged", "drop", "hide", "ask", "repair", "show repair 1/2", "hide", "io-"}},
    {"EscOnceShownIsNotConsumed", "model.qvm", {EEvent::eNotice, EEvent::eLoaded, EEvent::eEscIgnored},
     EState::eShown,
     {"close", "io+", "show load 1/1", "load judged", "hide", "io-", "scene", "usable", "frame"}},
    {"Conversion", "scan.ply", {EEvent::eNotice, EEvent::eConverted, EEvent::eReady, EEvent::eLoaded},
     EState::eShown,
     {"close", "io+", "show convert 1/2", "convert", "hide", "load judged", "show load 2/2", "scene", "frame", "hide",
      "io-", "scene", "usable"}},
    {"ConversionFails", "scan.ply", {EEvent::eNotice, EEvent::eConversionFailed},
     EState::eFailed,
     {"close", "io+", "show convert 1/2", "convert", "hide", "io-", "error Mesh conversion failed."}},
    {"EscDuringTheConversionWaitsForIt", "scan.ply", {EEvent::eNotice, EEvent::eEsc, EEvent::eConverted},
     EState::eCancelled,
     {"close", "io+", "show convert 1/2", "convert", "hide", "io-"}},
    {"ExistingPackageOverwritten", "scan.ply", {EEvent::eNotice, EEvent::eConverted, EEvent::eLoaded},
     EState::eShown,
     {"close", "target?", "io+", "show convert 1/2", "convert", "hide", "load judged", "show load 2/2", "hide", "io-",
      "scene", "usable", "frame"}, true, true},
    {"ExistingPackageKept", "scan.ply", {EEvent::eNotice},
     EState::eCancelled, {"close", "target?"}, true, true, true},
    {"AnotherJobHasTheTurn", "model.qvm", {EEvent::eNotice},
     EState::eCancelled, {"close"}, true, false, false, true},
    {"TheShownDocumentIsKept", "model.qvm", {EEvent::eNotice},
     EState::eCancelled, {"close"}, true, false, false, false, true},
};
// clang-format on

class MeshDocumentOperationTest : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        Mavix::Graphics::GetYgsCtrl()->Initialize();
        ASSERT_TRUE(folder.isValid());
        // Host and works write to one list, so a row also fixes the order between their calls,
        // such as "repair" before "show repair 1/2".
        works.log = &host.log;
    }

    // Only the path is made; the mesh or package it names is never created, because the recorded
    // works read nothing.
    QString file(const Row& row)
    {
        const QString path = QDir(folder.path()).filePath(row.file);
        if (row.targetExists) {
            // An empty file is enough, as the operation only has to find that scan.qvm exists
            // beside scan.ply.
            QFile existing(QDir(folder.path()).filePath("scan.qvm"));
            EXPECT_TRUE(existing.open(QIODevice::WriteOnly));
        }
        return path;
    }

    void send(MeshDocumentOperation& operation, EEvent event)
    {
        // Each event brings a new document object, always named model.qvm, even in the conversion
        // rows. The rows therefore do not check which document reaches the host.
        const Document document = std::make_shared<Kvl::Data::KvlDocument>(QDir(folder.path()).filePath("model.qvm"));
        switch (event) {
        case EEvent::eNotice:
            // No step is kept when the open stopped before its notice, as in AnotherJobHasTheTurn;
            // calling an empty std::function would throw.
            if (host.shown)
                host.shown();
            break;
        case EEvent::eReady: operation.onLoadReported(document, Kvl::Services::LoadReady); break;
        case EEvent::eProgress: operation.onLoadReported(document, Kvl::Services::LoadProgress); break;
        case EEvent::eLoaded: operation.onLoadEnded(document, Kvl::Services::Loaded); break;
        // A damaged load ends without a document, unlike a failed or aborted one.
        case EEvent::eDamaged: operation.onLoadEnded(nullptr, Kvl::Services::LoadDamaged); break;
        case EEvent::eLoadFailed: operation.onLoadEnded(document, Kvl::Services::LoadFailed); break;
        case EEvent::eAborted: operation.onLoadEnded(document, Kvl::Services::LoadAborted); break;
        case EEvent::eConverted: operation.onConversionEnded(Kvl::Services::Converted); break;
        case EEvent::eConversionFailed: operation.onConversionEnded(Kvl::Services::ConversionFailed); break;
        case EEvent::eRepaired: operation.onRepairEnded(true); break;
        case EEvent::eRepairFailed: operation.onRepairEnded(false); break;
        // The result of onCancel() tells whether the key was consumed, so the two Esc events
        // differ only in the answer they expect.
        case EEvent::eEsc: EXPECT_TRUE(operation.onCancel()); break;
        case EEvent::eEscIgnored: EXPECT_FALSE(operation.onCancel()); break;
        }
    }

    QTemporaryDir folder;
    RecordingHost host;
    RecordingWorks works;
};

TEST_P(MeshDocumentOperationTest, EndsInItsStateWithItsEffects)
{
    const Row& row = GetParam();
    host.repairAnswer = row.repairAnswer;
    host.keepExistingPackage = row.keepExistingPackage;
    host.busy = row.busy;
    host.keepShownDocument = row.keepShownDocument;
    works.acceptLoad = row.acceptLoad;
    const QString path = file(row);
    const bool converted = path.endsWith(".ply");
    const auto operation = MeshDocumentOperation::create(host, works, MeshDocumentCheck(path, converted));

    // Only a kept document makes open() return false. With a busy host or a declined overwrite it
    // returns true, although the operation ends cancelled.
    EXPECT_EQ(operation->open(), !row.keepShownDocument);
    for (const EEvent event : row.events)
        send(*operation, event);

    // Compared as int so that a failure prints plain numbers for the states.
    EXPECT_EQ(int(operation->state()), int(row.final));
    EXPECT_EQ(host.log, row.effects) << host.log.join(" | ").toStdString();
    // Whatever the road, its end gives the turn back.
    EXPECT_EQ(host.current, nullptr);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Roads, MeshDocumentOperationTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// A report posted by the works after its operation has ended is dropped.
TEST(MeshDocumentOperationReports, ReachOnlyTheCurrentOperation)
{
    Mavix::Graphics::GetYgsCtrl()->Initialize();
    RecordingHost host;
    RecordingWorks works;
    works.log = &host.log;
    const auto operation = MeshDocumentOperation::create(host, works, MeshDocumentCheck("model.qvm", false));
    ASSERT_TRUE(operation->open());
    int heard = 0;
    // The callback is posted, not called here: it runs when the main queue is drained, and only if
    // the operation still holds the turn at that time.
    MeshDocumentOperation::whenCurrent(operation, [&heard](MeshDocumentOperation&) { ++heard; });
    Mavix::Core::Testing::drainMainQueue(2000);
    EXPECT_EQ(heard, 1);

    // Runs the kept step, so the load has begun before its failure is reported.
    host.shown();
    operation->onLoadEnded(nullptr, Kvl::Services::LoadFailed);
    // Fatal, because the check below means something only once the operation has ended and given
    // back its turn.
    ASSERT_EQ(int(operation->state()), int(EState::eFailed));
    MeshDocumentOperation::whenCurrent(operation, [&heard](MeshDocumentOperation&) { ++heard; });
    Mavix::Core::Testing::drainMainQueue(2000);
    // Still 1: the second callback was taken from the queue but not run.
    EXPECT_EQ(heard, 1);
}

} // namespace
