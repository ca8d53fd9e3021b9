#include <Qanto/ZfmFacade.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <atomic>
#include <thread>

namespace {

Qanto::ZfmFacade& Facade()
{
    return Qanto::ZfmFacade::Instance();
}

QVariant StoredAnswer()
{
    return QSettings().value("Qanto/consent");
}

// Waits, inside the dialog's own event loop, for the consent dialog and
// presses one of its buttons, or closes it when no button is named. Never
// fires when no dialog runs an event loop.
class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(QString buttonName) : m_buttonName(std::move(buttonName))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::OnPoll);
        m_timer.start(0);
    }

    bool Answered() const { return m_answered; }
    bool WasModal() const { return m_modal; }
    QWidget* DialogParent() const { return m_parent; }
    QString ButtonText(const QString& name) const { return m_buttonTexts.value(name); }

private:
    void OnPoll()
    {
        QDialog* dialog = FindDialog();
        if (dialog == nullptr)
            return;
        m_timer.stop();
        m_answered = true;
        m_modal = dialog->windowModality() != Qt::NonModal;
        m_parent = dialog->parentWidget();
        for (const char* name : {"qanto_allow", "qanto_deny"}) {
            if (auto* button = dialog->findChild<QAbstractButton*>(name))
                m_buttonTexts.insert(name, button->text());
        }
        if (m_buttonName.isEmpty()) {
            dialog->close();
        } else if (auto* button = dialog->findChild<QAbstractButton*>(m_buttonName)) {
            button->click();
        } else {
            ADD_FAILURE() << "no button " << m_buttonName.toStdString();
            dialog->close();
        }
    }

    static QDialog* FindDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "qanto_dialog" && widget->isVisible())
                return qobject_cast<QDialog*>(widget);
        }
        return nullptr;
    }

    QString m_buttonName;
    QTimer m_timer;
    bool m_answered = false;
    bool m_modal = false;
    QPointer<QWidget> m_parent;
    QMap<QString, QString> m_buttonTexts;
};

class ZfmFacadeDialogTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings().remove("Qanto"); }
    void TearDown() override { QSettings().remove("Qanto"); }
};

struct AnswerCase {
    const char* button;
    int result;
    bool consent;
};

class ZfmFacadeDialogAnswerTest : public ZfmFacadeDialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ZfmFacadeDialogAnswerTest, StoresTheAnswer)
{
    const AnswerCase& c = GetParam();
    Facade().SetConsent(!c.consent);
    DialogAnswerer answerer(c.button);

    EXPECT_EQ(Facade().DisplayDADialog(nullptr, false), c.result);

    EXPECT_TRUE(answerer.Answered());
    EXPECT_TRUE(answerer.WasModal());
    EXPECT_EQ(answerer.DialogParent(), nullptr);
    EXPECT_EQ(answerer.ButtonText("qanto_allow"), "Allow");
    EXPECT_EQ(answerer.ButtonText("qanto_deny"), "Do not allow");
    EXPECT_EQ(Facade().IsConsentGiven(), c.consent);
    EXPECT_EQ(StoredAnswer(), QVariant(c.consent));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ZfmFacadeDialogAnswerTest,
                         ::testing::Values(AnswerCase{"qanto_allow", 1, true}, AnswerCase{"qanto_deny", 0, false}));

// The dialog's texts are in the program's catalogue: with the German one
// installed, its buttons read German.
TEST_F(ZfmFacadeDialogTest, TheButtonsReadTheInstalledCatalogue)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(KVL_CATALOGUES "/kelvra_de.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    DialogAnswerer answerer("qanto_deny");
    EXPECT_EQ(Facade().DisplayDADialog(nullptr, false), 0);
    QCoreApplication::removeTranslator(&german);
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(answerer.ButtonText("qanto_allow"), "Erlauben");
    EXPECT_EQ(answerer.ButtonText("qanto_deny"), "Nicht erlauben");
}

TEST_F(ZfmFacadeDialogTest, ClosingWithoutAnAnswerStoresNothing)
{
    DialogAnswerer answerer("");
    EXPECT_EQ(Facade().DisplayDADialog(nullptr, true), 0);
    EXPECT_TRUE(answerer.Answered());
    EXPECT_FALSE(StoredAnswer().isValid());

    // Still unanswered, so the first-run prompt comes again.
    DialogAnswerer again("qanto_allow");
    EXPECT_EQ(Facade().DisplayDADialog(nullptr, true), 1);
    EXPECT_TRUE(again.Answered());
}

TEST_F(ZfmFacadeDialogTest, FirstRunOnlySkipsOnceAnswered)
{
    {
        DialogAnswerer answerer("qanto_deny");
        EXPECT_EQ(Facade().DisplayDADialog(nullptr, true), 0);
        EXPECT_TRUE(answerer.Answered());
    }
    {
        DialogAnswerer answerer("qanto_allow");
        EXPECT_EQ(Facade().DisplayDADialog(nullptr, true), -1);
        EXPECT_FALSE(answerer.Answered());
        EXPECT_EQ(StoredAnswer(), QVariant(false));
    }
    {
        // Asked for from the menu: always shown.
        DialogAnswerer answerer("qanto_allow");
        EXPECT_EQ(Facade().DisplayDADialog(nullptr, false), 1);
        EXPECT_TRUE(answerer.Answered());
        EXPECT_EQ(StoredAnswer(), QVariant(true));
    }
}

enum class EParentHandle { eWidgetPointer, eWindowId };

class ZfmFacadeDialogParentTest : public ZfmFacadeDialogTest, public ::testing::WithParamInterface<EParentHandle> {};

TEST_P(ZfmFacadeDialogParentTest, OpensOverTheGivenWindow)
{
    QWidget window;
    window.show();
    QWidget* child = new QWidget(&window);
    // A child widget stands for its window.
    void* handle = GetParam() == EParentHandle::eWidgetPointer ? static_cast<void*>(child)
                                                               : reinterpret_cast<void*>(window.winId());
    DialogAnswerer answerer("qanto_deny");
    EXPECT_EQ(Facade().DisplayDADialog(handle, false), 0);
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(answerer.DialogParent(), &window);
}

INSTANTIATE_TEST_SUITE_P(Handles, ZfmFacadeDialogParentTest,
                         ::testing::Values(EParentHandle::eWidgetPointer, EParentHandle::eWindowId));

TEST_F(ZfmFacadeDialogTest, RunsOnTheMainThreadWhenAskedFromAWorker)
{
    DialogAnswerer answerer("qanto_allow");
    std::atomic<int> result{-2};
    std::thread worker([&result] { result = Facade().DisplayDADialog(nullptr, false); });
    // The worker waits for the main queue; serve it until the answer is in.
    while (result == -2)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    worker.join();
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(answerer.Answered());
}

} // namespace
