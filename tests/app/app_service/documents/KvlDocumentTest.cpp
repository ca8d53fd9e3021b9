/*
 * Checks the rules a document keeps about its identity, file path and scene. Most tests build
 * documents directly from a path, which need not exist; the last one loads a real package through
 * the service and closes it again. A path change is tested as two steps, set and then commit or
 * discard, and scene ownership is followed through the reference count.
 */
#include "DocumentTestSupport.h"

#include <Mavix/Graphics/QvmScene.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace Kvl::Services::DocumentTest {
namespace {

using Kvl::Data::KvlDocument;

TEST(KvlDocumentTest, EachDocumentHasItsOwnIdAndScene)
{
    // Both get the same path, so the differing ids cannot come from the file name.
    const KvlDocument first(QStringLiteral("/x/a.qvm"));
    const KvlDocument second(QStringLiteral("/x/a.qvm"));
    EXPECT_NE(first.getId(), second.getId());
    EXPECT_TRUE(first.getId().startsWith(QLatin1Char('{')));
    EXPECT_NE(first.getScene(), second.getScene());
    EXPECT_EQ(first.getFilePath(), QStringLiteral("/x/a.qvm"));
    EXPECT_TRUE(first.getThumbnail().isEmpty());
    EXPECT_FALSE(first.isSceneLoaded());
}

TEST(KvlDocumentTest, PathChangesOnlyWhenCommitted)
{
    QTemporaryDir folder;
    const QString existing = QDir(folder.path()).filePath(QStringLiteral("saved.qvm"));
    ASSERT_TRUE(WriteBytes(existing, "x"));
    // The folder must exist for sub/.. to resolve to a canonical path on systems that check each
    // component.
    QDir(folder.path()).mkdir(QStringLiteral("sub"));

    struct Case {
        QString given;
        QString committed;
    };
    const Case cases[] = {
        // an existing file: its canonical path
        {QDir(folder.path()).filePath(QStringLiteral("sub/../saved.qvm")), QFileInfo(existing).canonicalFilePath()},
        // a file not written yet: the absolute path
        {QStringLiteral("relative/new.qvm"), QFileInfo(QStringLiteral("relative/new.qvm")).absoluteFilePath()},
    };
    for (const Case& c : cases) {
        KvlDocument document(QStringLiteral("/old/a.qvm"));
        document.setFilePath(c.given);
        EXPECT_EQ(document.getFilePath(), QStringLiteral("/old/a.qvm"));
        document.commitFilePath();
        EXPECT_EQ(document.getFilePath(), c.committed);
        // Nothing pending any more: a second commit changes nothing.
        document.commitFilePath();
        EXPECT_EQ(document.getFilePath(), c.committed);
    }

    KvlDocument discarded(QStringLiteral("/old/a.qvm"));
    discarded.setFilePath(existing);
    discarded.discardFilePath();
    // After the discard nothing is pending, so this commit has to keep the old path.
    discarded.commitFilePath();
    EXPECT_EQ(discarded.getFilePath(), QStringLiteral("/old/a.qvm"));
}

TEST(KvlDocumentTest, CopiesShareTheSceneWhichOutlivesTheFirst)
{
    auto original = std::make_unique<KvlDocument>(QStringLiteral("/x/a.qvm"));
    original->setThumbnail(QStringLiteral("thumb"));
    Mavix::Graphics::QvmScene* scene = original->getScene();
    scene->AddRef(); // watch the count
    const KvlDocument copy(*original);
    EXPECT_EQ(copy.getScene(), scene);
    EXPECT_EQ(copy.getId(), original->getId());
    EXPECT_EQ(copy.getThumbnail(), QStringLiteral("thumb"));
    // The owners are the test, original and copy. Dropping original leaves 2, and assigning copy
    // to other makes it 3 again.
    EXPECT_EQ(scene->RefCount(), 3u);
    original.reset();
    EXPECT_EQ(scene->RefCount(), 2u);

    KvlDocument other(QStringLiteral("/x/b.qvm"));
    other = copy;
    EXPECT_EQ(other.getScene(), scene);
    EXPECT_EQ(scene->RefCount(), 3u);
    KvlDocument& alias = other;
    // Self-assignment must neither drop nor add a reference.
    other = alias;
    EXPECT_EQ(scene->RefCount(), 3u);
    // Gives back the test's own reference; copy and other keep theirs until they go out of scope.
    scene->ReleaseRef();
}

TEST(KvlDocumentTest, SceneIsLoadedOnlyWithAMainModel)
{
    QTemporaryDir folder;
    const QString p = QDir(folder.path()).filePath(QStringLiteral("grid.qvm"));
    ASSERT_TRUE(WritePackage(p, 4));
    const auto document = OpenLoaded(p);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isSceneLoaded());
    ASSERT_TRUE(Service().closeDocument(document->getId()));
    // The shared pointer keeps the document readable after the service has closed it.
    EXPECT_FALSE(document->isSceneLoaded());
}

} // namespace
} // namespace Kvl::Services::DocumentTest
