/*
 * Drives the local and the cloud create flyouts through their own widgets, found by object name,
 * and checks the options they hand out, the quality changes they announce, the messages they raise
 * and the names they accept. The cloud flyout takes its sign-in state, balance and price from a
 * fake account that the test keeps sharing, so answers can change while the flyout is open. A
 * modal dialog blocks the click or exec() that opens it, so whatever is to happen in it has to be
 * queued first. Accepted terms persist in QSettings, which the cloud tests clear before and after
 * each run.
 */
#include "../CreateTestSupport.h"

#include <app_create/cloud/CloudCreateModelFlyout.h>
#include <app_create/local/LocalCreateModelFlyout.h>
#include <app_create/local/LocalCreation.h>
#include <app_create/reconstruction/LocalReconstructProject.h>
#include <common_util/ConfigKeys.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <functional>

namespace Kvl::AppCreate::Testing {
namespace {

using EMeshQuality = CreateModelFlyout::EMeshQuality;

template<typename T>
T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    // EXPECT records the failure but does not leave the function, so a null child still goes back
    // to the caller. The name printed here tells which object name no longer matches the form.
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Click(QWidget* parent, const char* name)
{
    // Looking for the common button base lets one helper serve push buttons and check boxes; on a
    // check box the click toggles. A disabled button ignores click(), so a test has to enable it
    // first.
    Child<QAbstractButton>(parent, name)->click();
}

// Runs the action on the modal dialog that opens next.
void OnNextModal(const std::function<void(QWidget*)>& action)
{
    // The zero timer fires only once an event loop runs, which is the modal's own loop; hence this
    // is called before the step that opens the dialog. The action is captured by value because it
    // runs after this function has returned.
    QTimer::singleShot(0, [action]() {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

// The qualities the flyout announced, kept as long as the flyout lives.
const QList<EMeshQuality>& Record(CreateModelFlyout& flyout)
{
    // Only changes from this call on are listed, so tests call it after show() to leave out
    // whatever the opening itself announces.
    auto* changes = new QList<EMeshQuality>();
    QObject::connect(&flyout, &CreateModelFlyout::QualityOptionChanged,
                     [changes](EMeshQuality quality) { changes->append(quality); });
    // The list belongs to the flyout's lifetime: the returned reference must not be read once the
    // flyout is destroyed.
    QObject::connect(&flyout, &QObject::destroyed, [changes]() { delete changes; });
    return *changes;
}

void Picture(QWidget* widget, const QString& name)
{
    // mkpath also succeeds when the folder already exists. The picture is compared with nothing;
    // the test fails only if it can't be saved.
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    EXPECT_TRUE(widget->grab().save(QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath(name + QStringLiteral(".png"))));
}

// The first three fields are what the user sets, the last three the levels expected from them. The
// expected quality is the engine's number, 9 with ultra and 7 without.
struct GeometryCase {
    bool ultra;
    int surfaceSlider;
    int resolutionSlider;
    int quality;
    int surface;
    int resolution;
};

class LocalGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(LocalGeometryTest, QualityAndSlidersGiveTheEngineLevels)
{
    const GeometryCase c = GetParam();
    LocalCreateModelFlyout flyout(nullptr, nullptr);
    flyout.show();
    Child<QSlider>(&flyout, "smooth_slider")->setValue(c.surfaceSlider);
    Child<QSlider>(&flyout, "details_slider")->setValue(c.resolutionSlider);
    if (!c.ultra)
        Click(&flyout, "draft_button");
    Kvl::Services::MeshCreationTask::CreationParameters order;
    // Set beforehand to show that the flyout fills in its own options and leaves the caller's
    // photo list alone.
    order.local.photos = QStringList{QStringLiteral("kept.jpg")};
    flyout.GetCreationParameters(order);
    // The order carries the quality as an enum while the project below carries the number, so 9 is
    // matched with Best and 7 with Draft.
    EXPECT_EQ(order.quality, c.quality == 9 ? CreateModelFlyout::EMeshQuality::EMeshQuality_Best
                                            : CreateModelFlyout::EMeshQuality::EMeshQuality_Draft);
    EXPECT_EQ(order.local.surface, c.surface);
    EXPECT_EQ(order.local.resolution, c.resolution);
    EXPECT_EQ(order.local.photos, QStringList{QStringLiteral("kept.jpg")});

    // The engine's record gets the same levels and keeps what the caller set.
    LocalReconstructProject project;
    project.images = {QFileInfo(QStringLiteral("kept.jpg"))};
    project.packageSize = 2048;
    project.photoDir = QStringLiteral("/photos");
    project.outputDir = QDir(QStringLiteral("/out"));
    flyout.GetProject(project);
    EXPECT_EQ(project.quality, c.quality);
    EXPECT_EQ(project.surface, c.surface);
    EXPECT_EQ(project.resolution, c.resolution);
    EXPECT_EQ(project.images, QList<QFileInfo>{QFileInfo(QStringLiteral("kept.jpg"))});
    EXPECT_EQ(project.packageSize, 2048);
    // Unlike the images and the package size, the two folders set above come back empty, so a
    // caller has to fill them in after GetProject, not before.
    EXPECT_TRUE(project.photoDir.isEmpty());
    EXPECT_EQ(project.outputDir, QDir(QString()));
    EXPECT_TRUE(project.generateTextures);
}

// With ultra, surface positions 0 and 1 give 8 and 5, and resolution positions 0 and 1 give 10 and
// 8. The third case moves one slider alone: 1 and 0 give 5 and 10, so swapped sliders would show.
// Without ultra, both slider settings tried give 10 and 12.
INSTANTIATE_TEST_SUITE_P(Cases, LocalGeometryTest,
                         ::testing::Values(GeometryCase{true, 0, 0, 9, 8, 10}, GeometryCase{true, 1, 1, 9, 5, 8},
                                           GeometryCase{true, 1, 0, 9, 5, 10}, GeometryCase{false, 1, 1, 7, 10, 12},
                                           GeometryCase{false, 0, 0, 7, 10, 12}));

TEST(LocalCreateModelFlyoutTest, DefaultsAreUltraWithTexturesAndNoCropOrSmartTexture)
{
    LocalCreateModelFlyout flyout(nullptr, nullptr);
    flyout.show();
    Kvl::Services::MeshCreationTask::CreationParameters order;
    // Crop and textures start at the opposite of the expected defaults, so the checks pass only if
    // the flyout really writes them.
    order.smartCrop = true;
    order.local.generateTextures = false;
    flyout.GetCreationParameters(order);
    EXPECT_EQ(order.quality, CreateModelFlyout::EMeshQuality::EMeshQuality_Best);
    EXPECT_TRUE(order.local.generateTextures);
    EXPECT_FALSE(order.smartCrop);
    EXPECT_FALSE(order.smartTexture);

    // Each click flips its box: crop and smart texture go on, while the textures, on by default,
    // go off.
    Click(&flyout, "smartcrop_checkbox");
    Click(&flyout, "smarttex_checkbox");
    Click(&flyout, "generateTextures_checkBox");
    flyout.GetCreationParameters(order);
    EXPECT_TRUE(order.smartCrop);
    EXPECT_TRUE(order.smartTexture);
    EXPECT_FALSE(order.local.generateTextures);
}

TEST(LocalCreateModelFlyoutTest, StandardHidesTheGeometryWhichOpensAgainDisabled)
{
    LocalCreateModelFlyout flyout(nullptr, nullptr);
    flyout.show();
    const QList<EMeshQuality>& changes = Record(flyout);
    auto* section = Child<QFrame>(&flyout, "advanced_frame");
    EXPECT_TRUE(flyout.IsAdvancedShown());
    Picture(&flyout, QStringLiteral("flyout_local_ultra"));

    Click(&flyout, "draft_button");
    EXPECT_FALSE(flyout.IsAdvancedShown());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first(), EMeshQuality::EMeshQuality_Draft);
    // The selected button clicked again changes nothing.
    Click(&flyout, "draft_button");
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(Child<QPushButton>(&flyout, "draft_button")->isChecked());

    // Shown and enabled are separate states: the section can be looked at with the standard
    // quality, but not changed.
    Click(&flyout, "advanced_button");
    EXPECT_TRUE(flyout.IsAdvancedShown());
    EXPECT_FALSE(section->isEnabled());
    Picture(&flyout, QStringLiteral("flyout_local_standard_advanced"));

    Click(&flyout, "best_button");
    EXPECT_TRUE(section->isEnabled());
    // Two in all, so opening the advanced section in between announced no quality change.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.last(), EMeshQuality::EMeshQuality_Best);
}

// The message is the title expected in the recorder; it stays empty for accepted names, which must
// raise none.
struct NameCase {
    QString name;
    bool accepted;
    QString message;
};

class ModelNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ModelNameTest, StartAcceptsOnlyNamesOfTheAllowedCharacters)
{
    const NameCase c = GetParam();
    MessageRecorder recorder;
    LocalCreateModelFlyout flyout(nullptr, nullptr);
    auto* name = Child<QLineEdit>(&flyout, "modelname_lineedit");
    name->setText(c.name);
    Click(&flyout, "start_button");
    // A QDialog that was never finished has the result 0, which equals Rejected, so a refused name
    // reads as not accepted although nothing closed the flyout.
    EXPECT_EQ(flyout.result() == QDialog::Accepted, c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(recorder.messages.isEmpty());
        EXPECT_EQ(flyout.GetModelName(), c.name);
        // Acceptance moves the name from the field to GetModelName(). A refusal leaves the text in
        // place to be corrected and gives out no name.
        EXPECT_TRUE(name->text().isEmpty());
    } else {
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages.first().title, c.message);
        EXPECT_EQ(name->text(), c.name);
        EXPECT_TRUE(flyout.GetModelName().isEmpty());
    }
}

// setText() goes round the key filter of the field, so these names reach the check made by Start.
// An accented letter is refused, a name without letters or digits passes, and so does one of 256
// characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelNameTest,
    ::testing::Values(NameCase{QString(), false, QStringLiteral("The model name is empty!")},
                      NameCase{QStringLiteral("two words"), false, QStringLiteral("Model name is not valid.")},
                      NameCase{QStringLiteral("caf\u00e9"), false, QStringLiteral("Model name is not valid.")},
                      NameCase{QStringLiteral("a/b"), false, QStringLiteral("Model name is not valid.")},
                      NameCase{QStringLiteral("-_"), true, QString()},
                      NameCase{QStringLiteral("Bust_02-final"), true, QString()},
                      NameCase{QString(256, QLatin1Char('x')), true, QString()}));

TEST(CreateModelFlyoutTest, TheNameFieldTakesOnlyAllowedKeysAndNoMoreThanTheLongestName)
{
    LocalCreateModelFlyout flyout(nullptr, nullptr);
    flyout.show();
    auto* name = Child<QLineEdit>(&flyout, "modelname_lineedit");
    name->setFocus();
    // The space is dropped, leaving "abc-1_". Ctrl+V, Tab and Shift with 1 then add nothing,
    // although a plain 1 was taken, and Shift with B adds the capital.
    QTest::keyClicks(name, QStringLiteral("ab c-1_"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Tab);
    QTest::keyClick(name, Qt::Key_1, Qt::ShiftModifier);
    QTest::keyClick(name, 'B', Qt::ShiftModifier);
    EXPECT_EQ(name->text(), QStringLiteral("abc-1_B"));
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text(), QStringLiteral("abc-1_"));
    // Return in the field beeps and starts nothing.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(flyout.isVisible());
    // The field is now full at 256 characters, so an allowed letter must be turned away as well.
    name->setText(QString(256, QLatin1Char('y')));
    QTest::keyClick(name, Qt::Key_Z);
    EXPECT_EQ(name->text().size(), 256);
}

TEST(CreateModelFlyoutTest, ReturnRightAfterOpeningStartsWithTheNameCheck)
{
    MessageRecorder recorder;
    LocalCreateModelFlyout flyout(nullptr, nullptr);
    Child<QLineEdit>(&flyout, "modelname_lineedit")->setText(QStringLiteral("vase"));
    // The key goes to the dialog itself; sent to the name field, Return would start nothing.
    OnNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(flyout.exec(), QDialog::Accepted);
    EXPECT_EQ(flyout.GetModelName(), QStringLiteral("vase"));
    OnNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(flyout.exec(), QDialog::Rejected);
    // A cancelled run keeps the name accepted before, so a caller must look at the result of
    // exec() before using GetModelName().
    EXPECT_EQ(flyout.GetModelName(), QStringLiteral("vase"));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// An account with settable answers.
class FakeCredits : public ICloudCredits {
public:
    bool IsSignedIn() override { return signedIn; }
    int Balance(bool signIn, int& status) override
    {
        // Counts just the requests that are allowed to bring up a sign-in.
        signIns += signIn ? 1 : 0;
        status = balanceStatus;
        // Any status other than 0 is a failure and hides the balance behind -1.
        return status == 0 ? balance : -1;
    }
    int UltraPrice() override
    {
        ++priceAsks;
        return price;
    }

    bool signedIn = true;
    // With the default price of 7 this account can't pay for ultra; tests that need it raise the
    // balance.
    int balance = 0;
    int balanceStatus = 0;
    int price = 7;
    int priceAsks = 0;
    int signIns = 0;
};

class CloudFlyoutTest : public ::testing::Test {
protected:
    // An acceptance left over from an earlier run would keep the terms dialog from opening.
    void SetUp() override { QSettings().remove(TermsKey()); }
    void TearDown() override { QSettings().remove(TermsKey()); }
    static QString TermsKey()
    {
        return Kvl::Utilities::CFG_ELEM_GENERAL + QLatin1Char('/')
               + Kvl::Utilities::CFG_ELEM_WS_CREATE_CLOUD_TERM_AND_CONDITION_ACCEPTED;
    }
    bool IsUltra(QWidget* flyout) { return Child<QPushButton>(flyout, "best_button")->isChecked(); }

    // Shared with the flyout, so a test can change the answers after the flyout was built.
    std::shared_ptr<FakeCredits> credits = std::make_shared<FakeCredits>();
    MessageRecorder recorder;
};

TEST_F(CloudFlyoutTest, SignedOutOpensWithStandardAndUltraAsksForASignIn)
{
    credits->signedIn = false;
    CloudCreateModelFlyout flyout(nullptr, nullptr, credits);
    flyout.show();
    EXPECT_FALSE(IsUltra(&flyout));
    EXPECT_EQ(flyout.ChargeText(), QStringLiteral("Free"));
    const QList<EMeshQuality>& changes = Record(flyout);
    Click(&flyout, "best_button");
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Sorry! You need to sign in to continue."));
    EXPECT_FALSE(IsUltra(&flyout));
    EXPECT_TRUE(Child<QPushButton>(&flyout, "draft_button")->isChecked());
    EXPECT_TRUE(changes.isEmpty());
    // The sign-in is checked first: without it the price is not even asked for.
    EXPECT_EQ(credits->priceAsks, 0);
}

TEST_F(CloudFlyoutTest, ABalanceEqualToThePriceOpensWithUltraAndItsCharge)
{
    // 7 credits against a price of 7 are enough; the limit is included.
    credits->balance = 7;
    CloudCreateModelFlyout flyout(nullptr, nullptr, credits);
    flyout.show();
    EXPECT_TRUE(IsUltra(&flyout));
    EXPECT_EQ(flyout.ChargeText(), QStringLiteral("7 cloud credits"));
    Picture(&flyout, QStringLiteral("flyout_cloud_ultra"));

    // The balance has dropped below the price since the flyout opened.
    credits->balance = 6;
    const QList<EMeshQuality>& changes = Record(flyout);
    // Ultra is already selected, yet the click checks the balance again: 6 is below 7, so the
    // choice falls back to standard and that change is announced.
    Click(&flyout, "best_button");
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title,
              QStringLiteral("Sorry! You have less than 7 cloud credits and are unable to use this feature."));
    EXPECT_FALSE(IsUltra(&flyout));
    EXPECT_EQ(flyout.ChargeText(), QStringLiteral("Free"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first(), EMeshQuality::EMeshQuality_Draft);
    // Opening and click together made a single request that may bring up a sign-in.
    EXPECT_EQ(credits->signIns, 1);
}

TEST_F(CloudFlyoutTest, AnUnknownPriceIsNeitherMadeUpNorChargedAndIsAskedAgainAtTheNextShow)
{
    credits->balance = 100;
    credits->price = -1;
    CloudCreateModelFlyout flyout(nullptr, nullptr, credits);
    EXPECT_FALSE(flyout.ChargeText().contains(QLatin1Char('5'))) << flyout.ChargeText().toStdString();
    flyout.show();
    EXPECT_FALSE(IsUltra(&flyout));
    EXPECT_EQ(flyout.ChargeText(), QStringLiteral("Free"));
    // The balance of 100 would cover a usual price, so the message must name the network and not a
    // lack of credits.
    Click(&flyout, "best_button");
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Network error! Please try again later."));
    EXPECT_FALSE(IsUltra(&flyout));

    flyout.hide();
    // Showing the flyout again is what repeats the question; 100 credits cover the price of 9, so
    // ultra is selected this time.
    credits->price = 9;
    flyout.show();
    EXPECT_TRUE(IsUltra(&flyout));
    EXPECT_EQ(flyout.ChargeText(), QStringLiteral("9 cloud credits"));
    // Fetched once: not asked again.
    flyout.hide();
    credits->price = 11;
    flyout.show();
    EXPECT_EQ(flyout.ChargeText(), QStringLiteral("9 cloud credits"));
}

TEST_F(CloudFlyoutTest, TheOptionsReadOffUntilSwitchedOn)
{
    CloudCreateModelFlyout flyout(nullptr, nullptr, credits);
    flyout.show();
    // None of the three starts at its expected value, so each has to be written by the call.
    EMeshQuality quality = EMeshQuality::EMeshQuality_Standard;
    bool autoCrop = true;
    bool smartTexture = true;
    flyout.GetCreationOptions(quality, autoCrop, smartTexture);
    EXPECT_EQ(quality, EMeshQuality::EMeshQuality_Draft);
    EXPECT_FALSE(autoCrop);
    EXPECT_FALSE(smartTexture);
    // Index 0 is the entry that switches the option on; the boxes open on another one.
    Child<QComboBox>(&flyout, "smartCropComboBox")->setCurrentIndex(0);
    flyout.GetCreationOptions(quality, autoCrop, smartTexture);
    EXPECT_TRUE(autoCrop);
    EXPECT_FALSE(smartTexture);
    Child<QComboBox>(&flyout, "smartTextureComboBox")->setCurrentIndex(0);
    flyout.GetCreationOptions(quality, autoCrop, smartTexture);
    EXPECT_TRUE(smartTexture);
}

TEST_F(CloudFlyoutTest, TheTermsAreAcceptedOnceBeforeTheFirstModel)
{
    CloudCreateModelFlyout flyout(nullptr, nullptr, credits);
    flyout.show();
    Child<QLineEdit>(&flyout, "modelname_lineedit")->setText(QStringLiteral("statue"));

    // Starts as true so that the check below also fails if the dialog never opened and the action
    // never ran.
    bool submitStartedEnabled = true;
    OnNextModal([&](QWidget* terms) {
        submitStartedEnabled = Child<QPushButton>(terms, "button_submit")->isEnabled();
        Click(terms, "button_cancel");
    });
    Click(&flyout, "start_button");
    EXPECT_FALSE(submitStartedEnabled);
    // Cancelling the terms neither closes the flyout nor stores anything, so the next Start asks
    // again.
    EXPECT_NE(flyout.result(), QDialog::Accepted);
    EXPECT_TRUE(flyout.isVisible());
    EXPECT_FALSE(QSettings().value(TermsKey(), false).toBool());

    bool submitAfterUntick = true;
    OnNextModal([&](QWidget* terms) {
        auto* box = Child<QCheckBox>(terms, "chkbox_tac");
        // Ticking and unticking shows that the submit button follows the box both ways. The last
        // tick is needed, as a disabled button would ignore the click and leave the dialog open.
        box->setChecked(true);
        box->setChecked(false);
        submitAfterUntick = Child<QPushButton>(terms, "button_submit")->isEnabled();
        box->setChecked(true);
        Picture(terms, QStringLiteral("flyout_cloud_terms"));
        Click(terms, "button_submit");
    });
    Click(&flyout, "start_button");
    EXPECT_FALSE(submitAfterUntick);
    EXPECT_EQ(flyout.result(), QDialog::Accepted);
    EXPECT_EQ(flyout.GetModelName(), QStringLiteral("statue"));
    EXPECT_TRUE(QSettings().value(TermsKey(), false).toBool());

    // Accepted: the next Start goes straight to the name check.
    flyout.show();
    // The accepted start emptied the name field, which gives the message below. No action is
    // queued for a modal here, since the terms must not open again.
    Click(&flyout, "start_button");
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("The model name is empty!"));
}

} // namespace
} // namespace Kvl::AppCreate::Testing
