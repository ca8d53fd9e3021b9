/*
 * Exercises a Qt WebKit help panel through its public calls and through child widgets found by
 * object name. Contents handed to the panel end up as a web load, a local file load or HTML shown
 * directly, and the tests tell these apart by the requests a recording network manager sees, the
 * frame's URL and the rendered text. A fixture joins panel and recorder, so tests that need a
 * finished load go through it before they look at text, links or heights. The remaining tests
 * check page settings, link clicks and the sizes of view and panel.
 */
#include <ui_base/panel/InfoPanel.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

using Kvl::UiBase::InfoPanel;

namespace {

// Records every request of the view and lets nothing reach the network: web
// addresses are answered with an error at once.
class RecordingNetwork : public QNetworkAccessManager {
public:
    // Holds the URLs as the view asked for them, in order, because they are stored before a web
    // address is swapped out.
    QList<QUrl> requested;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        requested.append(request.url());
        const QString scheme = request.url().scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            // Copying the request and changing just its URL keeps a genuine reply object for
            // WebKit. The manager has no handler for the "blocked" scheme, so the reply ends in an
            // error and the load still finishes, which lets waiting tests go on. Other schemes,
            // such as file and qrc, pass through unchanged.
            QNetworkRequest refused(request);
            refused.setUrl(QUrl(QStringLiteral("blocked:nowhere")));
            return QNetworkAccessManager::createRequest(op, refused, data);
        }
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

struct Fixture {
    // The recorder is attached to the page the view has at this moment, so a test that installs
    // another page would no longer record its requests.
    Fixture() { panel.WebView().page()->setNetworkAccessManager(&network); }

    // Loads are synchronous for local content and quick for refused ones.
    bool SetContentsAndWait(const QString& contents)
    {
        // The spy must exist before the contents are set: a synchronous load emits loadFinished
        // inside SetContents, and a wait started afterwards would miss it. The signal's success
        // flag is not looked at, so a refused web load also returns true; false means that nothing
        // finished within ten seconds.
        QSignalSpy finished(&panel.WebView(), &QWebView::loadFinished);
        panel.SetContents(QStringLiteral("Help"), contents);
        return !finished.isEmpty() || finished.wait(10000);
    }

    QString Text() { return panel.WebView().page()->mainFrame()->toPlainText().trimmed(); }

    // Declared before the panel so that it is destroyed after it; the page holds a pointer to this
    // manager while it lives.
    RecordingNetwork network;
    InfoPanel panel;
};

// Returns the full path, or an empty string if the file can't be opened or takes fewer bytes than
// given. The QFile closes on return, so its buffered text is written out before the caller loads
// the page.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

// Reads the settings of the page now in the view, so it also fits a page that was swapped in.
// Images stay enabled while plugins, scripts, storage and cross-access from local content are off.
// Link delegation makes a click emit linkClicked instead of navigating.
void ExpectSafeSettings(QWebView& view)
{
    QWebSettings* settings = view.page()->settings();
    EXPECT_FALSE(settings->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::JavascriptEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::LocalContentCanAccessFileUrls));
    EXPECT_FALSE(settings->testAttribute(QWebSettings::LocalStorageEnabled));
    EXPECT_TRUE(settings->testAttribute(QWebSettings::AutoLoadImages));
    EXPECT_EQ(view.page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
}

} // namespace

// The object names matter beyond this test: later ones find the title and the button by them, and
// a renamed child would make their lookups return null.
TEST(InfoPanel, BuildsItsForm)
{
    InfoPanel panel;
    EXPECT_EQ(panel.objectName(), QStringLiteral("InfoPanel"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(panel.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(panel.WebView().objectName(), QStringLiteral("richcontent_widget"));
    EXPECT_EQ(panel.WebView().maximumSize(), QSize(400, 50));
    const auto* more = panel.findChild<QPushButton*>(QStringLiteral("pushButton"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("More..."));
    EXPECT_NE(panel.findChild<QWidget*>(QStringLiteral("more_frame")), nullptr);
}

// The global values are read before the panel exists and compared after both construction and
// SetContents, since either step could change them. Comparing with the earlier values, not with
// fixed ones, keeps the test independent of the defaults.
TEST(InfoPanel, SecuresItsOwnViewAndLeavesProcessWideSettingsAlone)
{
    QWebSettings* global = QWebSettings::globalSettings();
    const bool globalPlugins = global->testAttribute(QWebSettings::PluginsEnabled);
    const bool globalImages = global->testAttribute(QWebSettings::AutoLoadImages);
    const bool systemProxy = QNetworkProxyFactory::usesSystemConfiguration();

    InfoPanel panel;
    ExpectSafeSettings(panel.WebView());
    panel.SetContents(QStringLiteral("t"), QStringLiteral("<p>x</p>"));

    EXPECT_EQ(global->testAttribute(QWebSettings::PluginsEnabled), globalPlugins);
    EXPECT_EQ(global->testAttribute(QWebSettings::AutoLoadImages), globalImages);
    EXPECT_EQ(QNetworkProxyFactory::usesSystemConfiguration(), systemProxy);
}

// The page arrives after the panel's constructor has run, with two attributes deliberately
// switched on. The expectations can therefore hold only if SetContents applies the settings again
// to the current page.
TEST(InfoPanel, SecuresAPageTheCallerPutIntoTheView)
{
    InfoPanel panel;
    auto* page = new QWebPage(&panel);
    page->settings()->setAttribute(QWebSettings::PluginsEnabled, true);
    page->settings()->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, true);
    panel.WebView().setPage(page);
    panel.SetContents(QStringLiteral("t"), QStringLiteral("<p>x</p>"));
    ExpectSafeSettings(panel.WebView());
}

TEST(InfoPanel, SetsTheTitleAsPlainText)
{
    Fixture f;
    ASSERT_TRUE(f.SetContentsAndWait(QStringLiteral("<p>x</p>")));
    const auto* title = f.panel.findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Help"));
    // With this format, markup in a title appears literally instead of being rendered.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
}

enum class ESource { Web, LocalFile, Html };

struct SourceCase {
    const char* name;
    const char* contents;
    ESource source;
    // Read in the Html branch alone; the other cases leave it empty.
    const char* shownText; // for HTML text
};

class InfoPanelSources : public ::testing::TestWithParam<SourceCase> {};

// Web contents must be the first URL requested, unchanged. HTML must render without a single
// request.
TEST_P(InfoPanelSources, ClassifiesTheContents)
{
    const SourceCase& c = GetParam();
    const QString contents = QString::fromLatin1(c.contents);
    Fixture f;
    switch (c.source) {
    case ESource::Web:
        ASSERT_TRUE(f.SetContentsAndWait(contents));
        ASSERT_FALSE(f.network.requested.isEmpty());
        EXPECT_EQ(f.network.requested.first(), QUrl(contents));
        break;
    case ESource::LocalFile:
        // There is no wait here because the files don't exist and the outcome of the load is of no
        // interest. The frame knows its requested URL once the load starts, while the request may
        // not have reached the recorder yet, so an empty list is accepted too.
        f.panel.SetContents(QStringLiteral("Help"), contents);
        EXPECT_EQ(f.panel.WebView().page()->mainFrame()->requestedUrl().scheme(), QStringLiteral("file"));
        EXPECT_TRUE(f.network.requested.isEmpty() || f.network.requested.first().isLocalFile());
        break;
    case ESource::Html:
        ASSERT_TRUE(f.SetContentsAndWait(contents));
        EXPECT_TRUE(f.network.requested.isEmpty());
        EXPECT_EQ(f.Text(), QString::fromLatin1(c.shownText));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InfoPanelSources,
                         ::testing::Values(SourceCase{"Https", "https://example.invalid/help", ESource::Web, ""},
                                           SourceCase{"Http", "http://example.invalid/help", ESource::Web, ""},
                                           SourceCase{"CapitalSchemeIsText", "HTTPS://example.invalid/help",
                                                      ESource::Html, "HTTPS://example.invalid/help"},
                                           SourceCase{"CapitalSchemeWithPageEnding",
                                                      "HTTPS://example.invalid/help.html", ESource::LocalFile, ""},
                                           SourceCase{"Htm", "/nonexistent/help.htm", ESource::LocalFile, ""},
                                           SourceCase{"Html", "/nonexistent/help.html", ESource::LocalFile, ""},
                                           SourceCase{"Xhtml", "/nonexistent/help.xhtml", ESource::LocalFile, ""},
                                           SourceCase{"BoldFragment", "<b>bold</b>", ESource::Html, "bold"}),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// Kept apart from the table above, whose strings are read as Latin-1 and could not carry these
// characters.
TEST(InfoPanel, ShowsHtmlTextBeyondLatin1)
{
    Fixture f;
    ASSERT_TRUE(f.SetContentsAndWait(QString::fromUtf8("<p>Gr\u00F6\u00DFe \u2013 \u4F53\u79EF</p>")));
    EXPECT_EQ(f.Text(), QString::fromUtf8("Gr\u00F6\u00DFe \u2013 \u4F53\u79EF"));
}

TEST(InfoPanel, ShowsALocalPage)
{
    // Created before the fixture so that the file outlives the panel that shows it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteFile(dir, QStringLiteral("help.html"), "<html><body><p>Local page</p></body></html>");
    ASSERT_FALSE(path.isEmpty());
    Fixture f;
    ASSERT_TRUE(f.SetContentsAndWait(path));
    EXPECT_EQ(f.Text(), QStringLiteral("Local page"));
}

class InfoPanelResources : public ::testing::TestWithParam<const char*> {};

TEST_P(InfoPanelResources, ShowsAResourcePage)
{
    Fixture f;
    ASSERT_TRUE(f.SetContentsAndWait(QString::fromLatin1(GetParam())));
    EXPECT_EQ(f.panel.WebView().url(), QUrl(QStringLiteral("qrc:/panel_test/info_page.html")));
    EXPECT_EQ(f.Text(), QStringLiteral("Resource page"));
}

// With two slashes "panel_test" parses as the URL's host, with three as the start of its path.
// Both spellings must end at the same resource address.
INSTANTIATE_TEST_SUITE_P(Spellings, InfoPanelResources,
                         ::testing::Values("qrc://panel_test/info_page.html", "qrc:///panel_test/info_page.html"));

TEST(InfoPanel, DoesNotFollowLinks)
{
    Fixture f;
    // The zero margin and fixed block size put the link at the top left, 80 by 40 pixels, which
    // fits the view's initial maximum height of 50. Its centre in page coordinates then serves as
    // the click position in the view.
    ASSERT_TRUE(f.SetContentsAndWait(QStringLiteral("<body style='margin:0'><a href='https://example.invalid/away' "
                                                    "style='display:block;width:80px;height:40px'>away</a></body>")));
    QSignalSpy clicked(f.panel.WebView().page(), &QWebPage::linkClicked);
    f.panel.resize(300, 200);
    f.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.panel));
    const QRect link = f.panel.WebView().page()->mainFrame()->findFirstElement(QStringLiteral("a")).geometry();
    ASSERT_FALSE(link.isEmpty());
    QTest::mouseClick(&f.panel.WebView(), Qt::LeftButton, Qt::NoModifier, link.center());
    // Gives a navigation that the click might have started the chance to run, so that the empty
    // request list and the unchanged text below mean something.
    QCoreApplication::processEvents();

    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toUrl(), QUrl(QStringLiteral("https://example.invalid/away")));
    EXPECT_TRUE(f.network.requested.isEmpty());
    EXPECT_EQ(f.Text(), QStringLiteral("away"));
}

struct HeightCase {
    const char* name;
    const char* html;
    // Zero or a negative number asks for the height of the content.
    int requested;
    int expected;
};

class InfoPanelHeights : public ::testing::TestWithParam<HeightCase> {};

// The contents must be loaded first, because an automatic height is measured from them. Equal
// minimum and maximum show that the view's height is fixed, and the panel must shrink or grow with
// it: a view of 120 gives 132 plus the heights of title and button.
TEST_P(InfoPanelHeights, SizesTheViewAndThePanel)
{
    const HeightCase& c = GetParam();
    Fixture f;
    ASSERT_TRUE(f.SetContentsAndWait(QString::fromLatin1(c.html)));
    f.panel.SetContentHeight(c.requested);
    EXPECT_EQ(f.panel.WebView().height(), c.expected);
    EXPECT_EQ(f.panel.WebView().minimumHeight(), c.expected);
    EXPECT_EQ(f.panel.WebView().maximumHeight(), c.expected);

    const auto* title = f.panel.findChild<QLabel*>(QStringLiteral("label"));
    const auto* more = f.panel.findChild<QPushButton*>(QStringLiteral("pushButton"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(more, nullptr);
    // Layout margins 3 + 3 and the 6-pixel spacer under the title.
    EXPECT_EQ(f.panel.height(), 3 + 3 + title->height() + 6 + more->height() + c.expected);
}

// Automatic and explicit heights share one cap: content of 1000 and a request of 450 both give
// 300. The zero body margin keeps the default margin from adding to the 120 pixels measured.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoPanelHeights,
    ::testing::Values(
        HeightCase{"AutoFromContent", "<body style='margin:0'><div style='height:120px'></div></body>", 0, 120},
        HeightCase{"AutoCappedAt300", "<body style='margin:0'><div style='height:1000px'></div></body>", 0, 300},
        HeightCase{"NegativeMeansAuto", "<body style='margin:0'><div style='height:120px'></div></body>", -5, 120},
        HeightCase{"Explicit", "<p>x</p>", 80, 80}, HeightCase{"ExplicitCappedAt300", "<p>x</p>", 450, 300}),
    [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

TEST(InfoPanel, KeepsEverythingWhenTheHeightIsUnchanged)
{
    InfoPanel panel;
    panel.resize(402, 104);
    // Precondition of the test: the view already has the height set below, so the call must leave
    // the panel's size and limits alone instead of refitting it.
    ASSERT_EQ(panel.WebView().height(), 50);
    const QSize before = panel.size();
    const QSize minimum = panel.minimumSize();
    const QSize maximum = panel.maximumSize();
    panel.SetContentHeight(50);
    EXPECT_EQ(panel.size(), before);
    EXPECT_EQ(panel.minimumSize(), minimum);
    EXPECT_EQ(panel.maximumSize(), maximum);
}

// The view's maximum width starts at 400 and must come down to 250 together with the panel,
// without the panel being shown.
TEST(InfoPanel, FixesTheWidthOfPanelAndView)
{
    InfoPanel panel;
    panel.SetWidth(250);
    EXPECT_EQ(panel.width(), 250);
    EXPECT_EQ(panel.minimumWidth(), 250);
    EXPECT_EQ(panel.maximumWidth(), 250);
    EXPECT_EQ(panel.WebView().width(), 250);
    EXPECT_EQ(panel.WebView().maximumWidth(), 250);
}
