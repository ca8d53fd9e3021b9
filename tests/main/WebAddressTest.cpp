#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>

#include <WebAddress.h>

namespace {

struct AddressCase {
    const char* name;
    const char* text;
    bool openable;
};

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, OnlyHttpsAddressesWithAHostAreOpenable)
{
    EXPECT_EQ(Kvl::IsOpenableWebAddress(QUrl(QString::fromUtf8(GetParam().text), QUrl::StrictMode)),
              GetParam().openable);
}

const AddressCase kAddresses[] = {
    {"Https", "https://www.kelvra.example/forum", true},
    {"HttpsWithQuery", "https://videos.example/list?id=12", true},
    {"PlainHttp", "http://www.kelvra.example/forum", false},
    {"LocalFile", "file:///etc/passwd", false},
    {"ProgramScheme", "javascript:alert(1)", false},
    {"NoHost", "https:///forum", false},
    {"Relative", "forum/index.html", false},
    {"Empty", "", false},
    {"CredentialsInside", "https://user:secret@www.kelvra.example/", false},
    {"OtherScheme", "smb://server/share", false},
};

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressTest, ::testing::ValuesIn(kAddresses),
                         [](const ::testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

// Records what would have reached the browser.
class UrlRecorder : public QObject {
    Q_OBJECT

public slots:
    void Open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

class OpeningWebAddresses : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "Open");
    }
    void TearDown() override
    {
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    UrlRecorder recorder;
};

TEST_F(OpeningWebAddresses, AnHttpsAddressReachesTheBrowserOnce)
{
    EXPECT_TRUE(Kvl::OpenWebAddress(QStringLiteral(" https://www.kelvra.example/resources ")));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), QUrl(QStringLiteral("https://www.kelvra.example/resources")));
}

TEST_F(OpeningWebAddresses, ALocalFileOrPlainHttpNeverReachesTheDesktop)
{
    EXPECT_FALSE(Kvl::OpenWebAddress(QStringLiteral("file:///usr/bin/xterm")));
    EXPECT_FALSE(Kvl::OpenWebAddress(QStringLiteral("http://www.kelvra.example/")));
    EXPECT_TRUE(recorder.opened.isEmpty());
}

} // namespace

#include "WebAddressTest.moc"
