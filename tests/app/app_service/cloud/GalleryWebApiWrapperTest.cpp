// The gallery and viewer client against the development server's gallery
// pages, and the HTML reader the client reads them with.
#include "PhotoSceneServerFixture.h"

#include <app_service/cloud/GalleryWebApiWrapper.h>
#include <app_service/cloud/HtmlReader.h>

#include <QTemporaryDir>

namespace Kvl::Services::Test {
namespace {

using Gallery = GalleryWebApiWrapper;

// One page carries the markup cases at once, and the same reader is then fed pages past each
// limit, so the second half also tests what a failed read leaves behind.
TEST(HtmlReaderTest, ReadsWhatThePagesHoldWithinItsBudget)
{
    HtmlReader page;
    QString reason;
    // The script and the HTML comment both hold text that looks like a link. The later search for
    // the first "a" must return "first", so neither may be taken for an element. Attribute values
    // come quoted with either mark and bare, and several elements are left unclosed.
    ASSERT_TRUE(page.Read("<!DOCTYPE html><html><head><meta charset=utf-8>"
                          "<meta name=\"csrf-token\" content=\"a&amp;b\"><script>var x = '<a href=\"no\">';</script>"
                          "<!-- <a href=\"neither\"> --></head><body><p>One <b>bold</b> &lt;word&#62;"
                          "<div class='link extra'><a href=first>First</a></div><div class=link><a href=\"second\">"
                          "</body>",
                          reason))
        << reason.toStdString();
    // Attribute values are decoded too: "a&amp;b" in the page is "a&b" to the caller.
    EXPECT_EQ(page.MetaContent(QStringLiteral("csrf-token")), QStringLiteral("a&b"));
    EXPECT_EQ(page.MetaContent(QStringLiteral("missing")), QString());
    EXPECT_EQ(page.Attribute(page.FindFirst(HtmlReader::kDocument, QStringLiteral("a")), QStringLiteral("href")),
              QStringLiteral("first"));
    // A class is matched as one word of the attribute's list, so "link extra" counts as well as
    // the bare "link".
    EXPECT_EQ(page.FindAll(HtmlReader::kDocument, QStringLiteral("div"), QStringLiteral("link")).size(), 2u);
    // Fifteen characters reach exactly to the closing bracket of "<word>", so the check does not
    // depend on how much of the later text counts as the open paragraph's.
    EXPECT_EQ(page.PlainText(page.FindFirst(HtmlReader::kDocument, QStringLiteral("p"))).left(15),
              QStringLiteral("One bold <word>"));
    EXPECT_EQ(page.FindFirst(HtmlReader::kDocument, QStringLiteral("table")), -1);

    // Each page goes just past one limit and is otherwise plain, so the limit it names is what
    // refuses it.
    const struct {
        const char* what;
        QByteArray page;
    } overBudget[] = {
        {"too deep", QByteArray("<div>").repeated(HtmlReader::kMaxDepth + 2)},
        {"too many elements", QByteArray("<br>").repeated(HtmlReader::kMaxElements + 1)},
        {"too large", QByteArray(HtmlReader::kMaxBytes + 1, ' ')},
    };
    for (const auto& c : overBudget) {
        EXPECT_FALSE(page.Read(c.page, reason)) << c.what;
        EXPECT_FALSE(reason.isEmpty()) << c.what;
        // The good page read before held div elements, and the "too deep" page is made of them.
        // Finding none shows that a refused read keeps neither the old page nor the part already
        // parsed.
        EXPECT_EQ(page.FindFirst(HtmlReader::kDocument, QStringLiteral("div")), -1) << c.what;
    }
}

TEST(HtmlReaderTest, DecodesEntitiesUpToTheLongestAndLeavesBareAmpersands)
{
    // 1114111 is 0x10ffff, the last Unicode code point, and becomes four UTF-8 bytes. What cannot
    // be decoded stays as written instead of being dropped: a name without its semicolon, an
    // unknown name, the surrogate d800 and the number 0.
    const struct {
        const char* page;
        const char* text;
    } cases[] = {
        {"<p>&#x10ffff;</p>", "\xf4\x8f\xbf\xbf"},
        {"<p>&#1114111;</p>", "\xf4\x8f\xbf\xbf"},
        {"<p>&#001114111;</p>", "&#001114111;"}, // longer than any entity read
        {"<p>&amp &amp;&</p>", "&amp &&"},
        {"<p>&&&lt;&&</p>", "&&<&&"},
        {"<p>&unknown; &#xd800; &#0;</p>", "&unknown; &#xd800; &#0;"},
        {"<p>&</p>", "&"},
    };
    for (const auto& c : cases) {
        HtmlReader page;
        QString reason;
        ASSERT_TRUE(page.Read(c.page, reason)) << c.page;
        EXPECT_EQ(page.PlainText(page.FindFirst(HtmlReader::kDocument, QStringLiteral("p"))), QString::fromUtf8(c.text))
            << c.page;
    }
}

TEST(GallerySizeTest, LimitsPerType)
{
    QTemporaryDir folder;
    // Makes a file of the wanted size by resizing it, without writing the megabytes out. The size
    // is part of the name, so each size gets its own file.
    const auto sized = [&](qint64 size) {
        QFile file(folder.filePath(QStringLiteral("f%1").arg(size)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return file.fileName();
    };
    const qint64 mb = 1048576;
    // The limit itself is allowed: 42 * 1048576 = 44040192 bytes pass, and one byte more is
    // refused.
    EXPECT_TRUE(Gallery::CheckFileSizeLimit(Gallery::EFileType_Model, sized(42 * mb)));
    EXPECT_FALSE(Gallery::CheckFileSizeLimit(Gallery::EFileType_Model, sized(42 * mb + 1)));
    EXPECT_TRUE(Gallery::CheckFileSizeLimit(Gallery::EFileType_Image, sized(50 * mb)));
    // A missing file passes, so a true result says nothing about whether the file can be read.
    EXPECT_TRUE(Gallery::CheckFileSizeLimit(Gallery::EFileType_Image, folder.filePath(QStringLiteral("missing"))));
    // A type value forced in by a cast still gets a limit, 50 MB, rather than 0 or no limit.
    EXPECT_EQ(Gallery::GetFileSizeLimitInMB(static_cast<Gallery::EFileType>(5)), 50u);
}

// Gives each test its own server with a signed-in user. The addresses and the session are shared
// by the whole process, so SetUp points them at the server and TearDown puts both back.
class GalleryWebApiWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_server.Start({}, error)) << error.toStdString();
        // The server must have started by now, because its base URL is read here. One server plays
        // both the gallery and the viewer, hence the same address twice.
        Gallery::SetAddressesForTesting(m_server.server.BaseUrl(), m_server.server.BaseUrl());
        ASSERT_TRUE(m_server.SignIn(m_server.server.account));
    }
    void TearDown() override
    {
        Gallery::SetAddressesForTesting(QString(), QString());
        WebServicesManager::GetInstance().ResetForTesting();
    }

    // Writes a file into the test's folder and returns its path for an upload. A name used twice
    // in one test replaces the earlier content.
    QString File(const QString& name, const QByteArray& content)
    {
        QFile file(m_files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        return file.fileName();
    }

    // A complete record that the client accepts; tests copy it and spoil one field. The angle
    // brackets and the ampersand are there because the texts travel through HTML pages and must
    // come back unchanged.
    Gallery::ProjectInfo Info() const
    {
        Gallery::ProjectInfo info;
        info.title = QStringLiteral("Clay <vase>");
        info.description = QStringLiteral("Thrown & glazed");
        info.categoryId = 7;
        info.tags = QStringList{QStringLiteral("vase"), QStringLiteral("clay")};
        // Without this flag the record is refused, however complete the other fields are.
        info.isSet = true;
        return info;
    }

    QTemporaryDir m_files;
    PhotoSceneServer m_server;
};

TEST_F(GalleryWebApiWrapperTest, TermsOfUseAreReadInTheSessionTheStartOpened)
{
    Gallery gallery;
    bool accepted = false;
    ASSERT_TRUE(gallery.HasUserAcceptedTermsOfUse(accepted));
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(m_server.SignIn(OtherAccount()));
    // The second user gets a new client object, so nothing the first one holds from its session
    // can answer for them.
    Gallery other;
    // Set to true first, so that the false expected below has to come from the call.
    accepted = true;
    ASSERT_TRUE(other.HasUserAcceptedTermsOfUse(accepted));
    EXPECT_FALSE(accepted);

    // Without the session's cookie the gallery does not know who asks.
    QNetworkAccessManager manager;
    // A new access manager starts with an empty cookie jar, so this request carries nothing of the
    // session opened above.
    std::unique_ptr<QNetworkReply> reply(manager.get(
        QNetworkRequest(QUrl(m_server.server.BaseUrl() + QStringLiteral("/share_to_gallery/isUserAgreedToU")))));
    // An HTTP error status makes the wait report failure, but the reply still holds the status
    // code.
    EXPECT_FALSE(NetworkHelper::WaitForFinished(reply.get()));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
}

TEST_F(GalleryWebApiWrapperTest, ProjectIsCreatedWithTheFormTokenAndItsRedirectFollowed)
{
    Gallery gallery;
    const Gallery::AssetInfo cover =
        gallery.UploadFile(Gallery::EFileType_Image, File(QStringLiteral("cover.png"), "\x89PNG picture"));
    ASSERT_TRUE(cover.IsValid());
    const Gallery::AssetInfo model =
        gallery.UploadFile(Gallery::EFileType_Model, File(QStringLiteral("vase.qvm"), "package"));
    ASSERT_TRUE(model.IsValid());
    // A type value outside the two used above gives an invalid asset, although the file exists.
    EXPECT_FALSE(gallery.UploadFile(static_cast<Gallery::EFileType>(3), File(QStringLiteral("x"), "x")).IsValid());

    const QString address = gallery.CreateNewProject(Info(), cover, {model});
    // The server chooses the end of the address, so just the part before it can be fixed here. The
    // list below must then give the same full address.
    ASSERT_TRUE(address.startsWith(m_server.server.BaseUrl() + QStringLiteral("/share_to_gallery/projects/")))
        << address.toStdString();

    const QList<Gallery::ProjectLink> projects = gallery.GetExistingProjects();
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects[0].url, address);
    // The title and description come back with their brackets and ampersand, which shows they are
    // escaped once on the way out and decoded once on the way in.
    EXPECT_EQ(projects[0].info.title, QStringLiteral("Clay <vase>"));
    EXPECT_EQ(projects[0].info.description, QStringLiteral("Thrown & glazed"));
    EXPECT_EQ(projects[0].info.categoryId, 7);
    EXPECT_EQ(projects[0].info.tags, (QStringList{QStringLiteral("vase"), QStringLiteral("clay")}));
    // The picture's address contains the id its upload returned, which ties the listed project to
    // that cover.
    EXPECT_TRUE(projects[0].imageUrl.contains(cover.id));

    // Another user's gallery lists none of it.
    ASSERT_TRUE(m_server.SignIn(OtherAccount()));
    Gallery other;
    EXPECT_TRUE(other.GetExistingProjects().isEmpty());
}

TEST_F(GalleryWebApiWrapperTest, RefusedProjectIsNoAddress)
{
    Gallery gallery;
    const Gallery::AssetInfo cover =
        gallery.UploadFile(Gallery::EFileType_Image, File(QStringLiteral("cover.png"), "picture"));
    ASSERT_TRUE(cover.IsValid());
    // Incomplete records are refused before anything is sent.
    Gallery::ProjectInfo untitled = Info();
    untitled.title.clear();
    Gallery::ProjectInfo badCategory = Info();
    badCategory.categoryId = 20;
    Gallery::ProjectInfo unset = Info();
    unset.isSet = false;
    // The cover is valid in all three calls, so the record is the reason for the refusal. The call
    // after the loop turns this round: a good record with an asset that was never uploaded.
    for (const Gallery::ProjectInfo& info : {untitled, badCategory, unset})
        EXPECT_TRUE(gallery.CreateNewProject(info, cover, {}).isEmpty());
    EXPECT_TRUE(gallery.CreateNewProject(Info(), Gallery::AssetInfo(), {}).isEmpty());

    // A picture that is not the user's: the gallery answers with a page, not a redirect.
    ASSERT_TRUE(m_server.SignIn(OtherAccount()));
    Gallery other;
    EXPECT_TRUE(other.CreateNewProject(Info(), cover, {}).isEmpty());
    // The refused attempt must not leave a half-made project in the second user's list.
    EXPECT_TRUE(other.GetExistingProjects().isEmpty());
}

TEST_F(GalleryWebApiWrapperTest, ModelIsPublishedToTheViewer)
{
    Gallery gallery;
    const QString address = gallery.PublishToVyzo(QStringLiteral("Vase"), File(QStringLiteral("vase.qvm"), "package"));
    EXPECT_TRUE(address.startsWith(m_server.server.BaseUrl() + QStringLiteral("/viewer/configure/")))
        << address.toStdString();
    EXPECT_TRUE(gallery.PublishToVyzo(QStringLiteral("Vase"), m_files.filePath(QStringLiteral("missing"))).isEmpty());
    // The same client object published a moment ago. Once the session is cleared it must fail, so
    // the sign-in counts at the time of the call.
    WebServicesManager::GetInstance().ResetForTesting();
    EXPECT_TRUE(gallery.PublishToVyzo(QStringLiteral("Vase"), File(QStringLiteral("v.qvm"), "package")).isEmpty());
}

TEST_F(GalleryWebApiWrapperTest, InstallerListIsServedFromTheSeed)
{
    QNetworkAccessManager manager;
    // The request is made outside the client, without its session, so the list needs no sign-in.
    std::unique_ptr<QNetworkReply> reply(
        manager.get(QNetworkRequest(QUrl(m_server.server.BaseUrl() + QStringLiteral("/updates/installers.txt")))));
    ASSERT_TRUE(NetworkHelper::WaitForFinished(reply.get()));
    // Compared byte for byte: the version comes first, then one file name per line, and the last
    // line ends in a newline too.
    EXPECT_EQ(reply->readAll(), QByteArray("2.4.0.117\nKelvra-2.4.0.117.sfx\nKelvra-2.4.0.117.msp\n"));
}

} // namespace
} // namespace Kvl::Services::Test
