/*
 * Writes small capture files into a temporary folder, loads them through LoaderPelx and checks the
 * scene, the links between photos and the completion codes. A capture refers to a mesh, to photos
 * 3, 7 and 9 and, if wanted, to a locator file that says which photos share a point. The fixture
 * supplies the mesh and records the codes from LoadCompleted, while each test writes its own
 * capture before it loads. A subclass that throws from LoadFile covers errors on the loader's own
 * thread.
 */
#include <app_service/service/loaders/LoaderPelx.h>
#include <app_service/service/scenedata/IMeshData.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/scenedata/PhotoSceneData.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <functional>
#include <new>
#include <stdexcept>

using Kvl::Data::IPhotoSceneData;
using Kvl::Data::ISceneData;
using Kvl::Services::IFileLoader;
using Kvl::Services::LoaderPelx;

namespace {

// Creates the parent folders first, since QFile does not. A failed ASSERT_TRUE leaves only this
// helper: the failure is recorded, but the calling test runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// An empty id leaves the locator reference out altogether, which is a valid capture without links.
// The id goes into the XML unescaped, so it must not hold quotes or markup characters.
QByteArray Capture(const QByteArray& locatorId)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<PELX v=\"3.1\" id=\"capture-1\">\n";
    if (!locatorId.isEmpty())
        text += "  <XREF t=\"locators\" id=\"" + locatorId + "\"/>\n";
    text += "  <XREF t=\"mesh\" id=\"scan.qvm\"/>\n"
            "  <SHOT i=\"3\" n=\"a.jpg\" w=\"40\" h=\"30\"/>\n"
            "  <SHOT i=\"7\" n=\"b.jpg\" w=\"40\" h=\"30\"/>\n"
            "  <SHOT i=\"9\" n=\"c.jpg\" w=\"40\" h=\"30\"/>\n"
            "</PELX>\n";
    return text;
}

// Writes one L element for each entry, numbered from 0. The entries {"3,7", "3,7,9"} make locator
// 0 seen in photos 3 and 7, and locator 1 seen in all three.
QByteArray Locators(const QList<QByteArray>& seenIn)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<PELX id=\"locators\">\n";
    int index = 0;
    for (const QByteArray& photos : seenIn)
        text += "  <L i=\"" + QByteArray::number(index++) + "\" v=\"" + photos + "\"/>\n";
    return text + "</PELX>\n";
}

// Collects the links of one photo as pairs of photo id and strength, in stored order. An unknown
// photo also gives an empty list, so an empty result does not prove that the photo exists.
struct Links {
    QList<QPair<uint, double>> of(const IPhotoSceneData& scene, uint photoId)
    {
        QList<QPair<uint, double>> links;
        const auto photo = scene.GetPhotoDataById(photoId);
        if (!photo)
            return links;
        for (uint i = 0; i < photo->GetLinkedPhotoDataCount(); ++i)
            links.append(qMakePair(photo->GetLinkedPhotoDataId(i), double(photo->GetLinkedPhotoDataStrength(i))));
        return links;
    }
};

class LoaderPelxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_capture = m_folder.filePath("work/scan.3dp");
        // The loads are expected to succeed with this text as the mesh, so its presence matters
        // here and not its content.
        WriteFile(m_folder.filePath("work/scan.qvm"), "package");
        // A direct connection runs the lambda on the emitting thread before the emit returns, so
        // no event loop is needed and the code is there once LoadFile is back. The mutex covers
        // loads that emit from another thread.
        QObject::connect(
            &m_loader, &IFileLoader::LoadCompleted, &m_loader,
            [this](int code, std::shared_ptr<ISceneData>) {
                QMutexLocker lock(&m_mutex);
                m_codes.append(code);
            },
            Qt::DirectConnection);
    }

    std::shared_ptr<IPhotoSceneData> Load()
    {
        // Null both when the load fails and when the scene is of another type.
        return std::dynamic_pointer_cast<IPhotoSceneData>(m_loader.LoadFile(m_capture));
    }

    QList<int> Codes()
    {
        QMutexLocker lock(&m_mutex);
        return m_codes;
    }

    QTemporaryDir m_folder;
    QString m_capture;
    LoaderPelx m_loader;
    QMutex m_mutex;
    QList<int> m_codes;
};

TEST_F(LoaderPelxTest, LinksEachPhotoToThoseItSharesLocatorsWith)
{
    WriteFile(m_capture, Capture("locators.xml"));
    WriteFile(m_folder.filePath("work/locators.xml"), Locators({"3,7", "3,7,9"}));

    const auto scene = Load();

    ASSERT_TRUE(scene);
    EXPECT_EQ(Codes(), QList<int>{IFileLoader::eLoadSucceeded});
    EXPECT_EQ(scene->GetName(), QFileInfo(m_capture).absoluteFilePath());
    EXPECT_EQ(scene->GetMeshData()->GetPath(), QDir::toNativeSeparators(m_folder.filePath("work/scan.qvm")));
    Links links;
    // Photo 3 shares both locators with 7 and one of the two with 9, hence 1.0 and 0.5. Links are
    // expected only on the photo a locator lists first: 7 and 9 share the second locator, yet
    // neither has a link.
    EXPECT_EQ(links.of(*scene, 3), (QList<QPair<uint, double>>{{7u, 1.0}, {9u, 0.5}}));
    EXPECT_TRUE(links.of(*scene, 7).isEmpty());
    EXPECT_TRUE(links.of(*scene, 9).isEmpty());
}

TEST_F(LoaderPelxTest, ACaptureWithoutLocatorsLoadsWithoutLinks)
{
    WriteFile(m_capture, Capture(QByteArray()));

    const auto scene = Load();

    ASSERT_TRUE(scene);
    EXPECT_TRUE(Links().of(*scene, 3).isEmpty());
    EXPECT_EQ(scene->GetLocatorDataCount(), 0u);
}

TEST_F(LoaderPelxTest, TheFolderNamedAfterTheCaptureIsSearchedFirst)
{
    // The two locator files give different links, so the result shows which was read: the one in
    // work/scan links 7 to 9, the one in work would link 3 to 7.
    WriteFile(m_capture, Capture("locators.xml"));
    WriteFile(m_folder.filePath("work/scan/locators.xml"), Locators({"7,9"}));
    WriteFile(m_folder.filePath("work/locators.xml"), Locators({"3,7"}));

    const auto scene = Load();

    ASSERT_TRUE(scene);
    EXPECT_EQ(Links().of(*scene, 7), (QList<QPair<uint, double>>{{9u, 1.0}}));
    EXPECT_TRUE(Links().of(*scene, 3).isEmpty());
}

struct FailureCase {
    const char* name;
    QByteArray capture;
    const char* locatorFile; // relative to the temporary folder; null: none
    bool withMesh;
};

// Adds the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class LoaderPelxFailureTest : public LoaderPelxTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoaderPelxFailureTest, FailsWithCodeOneAndNoScene)
{
    const FailureCase& failure = GetParam();
    WriteFile(m_capture, failure.capture);
    if (failure.locatorFile)
        WriteFile(m_folder.filePath(failure.locatorFile), Locators({"3,7"}));
    // SetUp has already written the mesh, so this case has to take it away again.
    if (!failure.withMesh)
        QFile::remove(m_folder.filePath("work/scan.qvm"));

    EXPECT_FALSE(Load());
    EXPECT_EQ(Codes(), QList<int>{IFileLoader::eLoadParseFailed});
}

// A reference to a locator file that does not exist fails the load, unlike a capture with no
// reference at all. For "../outside.xml" the file is really written one level above work, so a
// missing file cannot be what makes that load fail.
INSTANTIATE_TEST_SUITE_P(
    Captures, LoaderPelxFailureTest,
    ::testing::Values(FailureCase{"NoMeshBeside", Capture("locators.xml"), "work/locators.xml", false},
                      FailureCase{"NotXml", "<PELX><SHOT></PELX>", nullptr, true},
                      FailureCase{"NoRoot", "<?xml version=\"1.0\"?>", nullptr, true},
                      FailureCase{"MissingLocatorFile", Capture("gone.xml"), nullptr, true},
                      // References that lead out of the capture's folder are refused.
                      FailureCase{"LocatorOutsideTheFolder", Capture("../outside.xml"), "outside.xml", true},
                      FailureCase{"AbsoluteLocatorPath", Capture("/etc/hostname"), nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderPelxTest, ALocatorFileWithoutRootFails)
{
    // The capture itself is well formed and its locator file exists, so the failure has to come
    // from that file's content.
    WriteFile(m_capture, Capture("empty.xml"));
    WriteFile(m_folder.filePath("work/empty.xml"), "<?xml version=\"1.0\"?><!-- nothing -->");

    EXPECT_FALSE(Load());
    EXPECT_EQ(Codes(), QList<int>{IFileLoader::eLoadParseFailed});
}

TEST_F(LoaderPelxTest, AsynchronousLoadsHandTheSceneToTheApplicationThread)
{
    WriteFile(m_capture, Capture(QByteArray()));
    std::shared_ptr<ISceneData> loaded;
    QObject::connect(
        &m_loader, &IFileLoader::LoadCompleted, &m_loader,
        [&loaded](int, std::shared_ptr<ISceneData> scene) { loaded = std::move(scene); }, Qt::DirectConnection);

    m_loader.Load(m_capture);
    // The lambda may write loaded on another thread. It is read only after this wait, which is why
    // it has no lock.
    m_loader.WaitForLoads();

    ASSERT_TRUE(loaded);
    // A QObject belongs to the thread that created it, so one made on a worker has to be moved
    // before that thread ends, or its queued events would not be handled.
    EXPECT_EQ(loaded->thread(), QCoreApplication::instance()->thread());
}

struct ThrowCase {
    const char* name;
    std::function<void()> fail;
};

class LoaderPelxThrowTest : public ::testing::TestWithParam<ThrowCase> {};

// Whatever a load throws on the loader's thread ends as one failed completion,
// never as the end of the process.
TEST_P(LoaderPelxThrowTest, EndsAsAFailedLoad)
{
    // Overrides LoadFile alone, so the inherited Load, with its threading and error handling, is
    // what runs.
    class ThrowingLoader : public LoaderPelx {
    public:
        explicit ThrowingLoader(std::function<void()> fail) : m_fail(std::move(fail)) {}
        std::shared_ptr<ISceneData> LoadFile(const QString&) override
        {
            m_fail();
            return {};
        }

    private:
        std::function<void()> m_fail;
    };
    ThrowingLoader loader(GetParam().fail);
    QMutex mutex;
    QList<QPair<int, bool>> completions;
    QObject::connect(
        &loader, &IFileLoader::LoadCompleted, &loader,
        [&](int code, std::shared_ptr<ISceneData> scene) {
            QMutexLocker lock(&mutex);
            completions.append(qMakePair(code, bool(scene)));
        },
        Qt::DirectConnection);

    // Two loads show that one failure does not stop the next. The paths are never opened, because
    // LoadFile ignores its argument.
    loader.Load(QStringLiteral("/data/scan.3dp"));
    loader.Load(QStringLiteral("/data/other.3dp"));
    loader.WaitForLoads();

    QMutexLocker lock(&mutex);
    const QPair<int, bool> failed(IFileLoader::eLoadFailed, false);
    // Both entries are equal, so it does not matter which load ends first.
    EXPECT_EQ(completions, (QList<QPair<int, bool>>{failed, failed}));
}

// The first two derive from std::exception, while the thrown int does not and needs a catch-all
// handler.
INSTANTIATE_TEST_SUITE_P(Exceptions, LoaderPelxThrowTest,
                         ::testing::Values(ThrowCase{"OutOfMemory", [] { throw std::bad_alloc(); }},
                                           ThrowCase{"StandardException",
                                                     [] { throw std::runtime_error("disk on fire"); }},
                                           ThrowCase{"OtherException", [] { throw 42; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The suffix is compared without regard to case but must be complete: "x.3d" is too short, and
// "/data/3dp" has no dot and therefore no suffix.
TEST(LoaderPelxNamesTest, AcceptsTheWholeSuffixOnly)
{
    LoaderPelx loader;
    EXPECT_TRUE(loader.CanLoad("/data/x.3DP"));
    EXPECT_TRUE(loader.CanLoad("x.3dp"));
    EXPECT_FALSE(loader.CanLoad("/data/x.3d"));
    EXPECT_FALSE(loader.CanLoad("/data/3dp"));
    EXPECT_EQ(loader.GetExtensions(), QStringList{"3dp"});
    EXPECT_EQ(loader.GetDescription(), "Ostrel Captures");
    EXPECT_TRUE(loader.GetLoaderName().isEmpty());
}

} // namespace
