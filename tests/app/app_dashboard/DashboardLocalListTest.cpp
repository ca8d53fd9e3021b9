/*
 * Checks the list of recent files against real files in a temporary folder: which picture or state
 * each file gets, and what renaming, opening and showing a file do to its row. Pictures are
 * reached in two ways, through the loader, which fills the model and emits Loaded when it is done,
 * or by calling ReadPreview directly, which returns the result at once. The spy on Loaded has to
 * exist before Reload, and the answer to a dialog has to be set before the call that opens it. The
 * fixture keeps the pictures drawn from meshes in a cache folder apart from the files, and clears
 * the recent files around each test because they are shared through Config().
 */
#include "DashboardTestSupport.h"
#include "ListsTestSupport.h"

#include <app_dashboard/DashboardListModel.h>
#include <app_dashboard/DashboardLocalThumbnailLoader.h>
#include <app_dashboard/DashboardPreviewLoader.h>
#include <app_dashboard/DashboardThumbnail.h>
#include <app_dashboard/DashboardThumbnailDelegate.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace Kvl::AppDashboard::Testing {
namespace {

// A package of a two-coloured pyramid without a thumbnail of its own.
QString PackageWithoutThumbnail(const QDir& folder, const QString& name)
{
    // Returns an empty string when the package can't be written, which the callers check before
    // they use the path.
    Mavix::IO::ModelData model;
    // The colour flag comes before the storage is matched to the model, and both come before
    // set_color writes to that storage.
    model.hasColors = true;
    Mavix::IO::MatchAttributeStorage(model);
    auto& mesh = model.mesh;
    const auto apex = mesh.add_vertex({0, 0, 1});
    const auto a = mesh.add_vertex({-1, -1, 0});
    const auto b = mesh.add_vertex({1, -1, 0});
    const auto c = mesh.add_vertex({1, 1, 0});
    const auto d = mesh.add_vertex({-1, 1, 0});
    // All five corners get the same orange, which the test of the states later looks for in the
    // drawn picture.
    for (const auto v : {apex, a, b, c, d})
        mesh.set_color(v, Mavix::IO::QvmTriMesh::Color(200, 120, 40, 255));
    // Four sides and two triangles for the base close the pyramid. Every face runs
    // counter-clockwise seen from outside, so its normal points outwards: a, b, apex faces towards
    // -y and upwards, a, d, c faces straight down.
    mesh.add_face(a, b, apex);
    mesh.add_face(b, c, apex);
    mesh.add_face(c, d, apex);
    mesh.add_face(d, a, apex);
    mesh.add_face(a, d, c);
    mesh.add_face(a, c, b);
    const QString package = folder.filePath(name + QStringLiteral(".qvm"));
    const auto progress = [](Mavix::IO::MeshStatus, float) { return true; };
    if (Mavix::IO::GetMeshIOService()->writePackage(model, package.toStdWString(), progress) != Mavix::IO::eMeshSaved)
        return QString();
    return package;
}

// The file begins like a ZIP archive but holds plain text after that, so a look at the first bytes
// is not enough to find it damaged.
QString Damaged(const QDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("damaged.qvm"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QByteArray("PK\x03\x04 this is not a package at all", 36));
    return path;
}

class DashboardLocalListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(cache.isValid());
        ClearRecentFiles();
    }
    void TearDown() override { ClearRecentFiles(); }

    QTemporaryDir folder;
    // Takes the pictures drawn from meshes, so a test can count, alter and reuse them without
    // touching the user's own cache.
    QTemporaryDir cache;
};

TEST_F(DashboardLocalListTest, EveryFileShowsItselfOrItsState)
{
    const QDir dir(folder.path());
    const QString own = PackageWithThumbnail(dir, QStringLiteral("own"), QColor(20, 160, 60));
    const QString made = PackageWithoutThumbnail(dir, QStringLiteral("made"));
    const QString damaged = Damaged(dir);
    const QString missing = dir.filePath(QStringLiteral("missing.qvm"));
    ASSERT_FALSE(own.isEmpty());
    ASSERT_FALSE(made.isEmpty());
    ASSERT_FALSE(damaged.isEmpty());
    for (const QString& path : {missing, damaged, made, own})
        Config().AddRecentFile(path, false);
    // Noted before the loader runs, to show at the end that drawing a preview did not write to the
    // package.
    const QDateTime madeModified = QFileInfo(made).lastModified();
    const qint64 madeSize = QFileInfo(made).size();

    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setWrapping(true);
    view.resize(800, 220);
    DashboardListModel model(&view);
    view.setModel(&model);
    view.setItemDelegate(new DashboardThumbnailDelegate(&view));
    DashboardLocalThumbnailLoader loader(&model);
    // Set before Reload, so that the pictures made by this load already go to the test's folder.
    loader.PreviewLoader().SetCacheFolder(cache.path());
    QSignalSpy loaded(&loader, &DashboardLocalThumbnailLoader::Loaded);
    loader.Reload(Config().GetRecentFiles());
    // Every row is there at once, still reading.
    ASSERT_EQ(4u, model.ThumbnailCount());
    ASSERT_TRUE(loaded.wait(20000));

    // A path without a row fails the lookup and gives Loading, a state none of the checks below
    // accepts.
    auto stateOf = [&model](const QString& path) {
        QSharedPointer<DashboardThumbnailBase> found;
        EXPECT_TRUE(model.FindThumbnail(QFileInfo(path).absoluteFilePath(), found)) << path.toStdString();
        return found ? qobject_cast<DashboardThumbnail*>(found.data())->FileState()
                     : DashboardThumbnail::EFileState_Loading;
    };
    EXPECT_EQ(DashboardThumbnail::EFileState_Ready, stateOf(own));
    EXPECT_EQ(DashboardThumbnail::EFileState_Ready, stateOf(made));
    EXPECT_EQ(DashboardThumbnail::EFileState_Damaged, stateOf(damaged));
    EXPECT_EQ(DashboardThumbnail::EFileState_Missing, stateOf(missing));

    // The package's own picture shows; the made one is a drawing of the mesh.
    QSharedPointer<DashboardThumbnailBase> ownItem;
    model.FindThumbnail(own, ownItem);
    const QImage ownPicture = PaintItem(*ownItem);
    // The point (80, 60) lies inside the painted thumbnail, and the plain colour has to come
    // through unchanged.
    EXPECT_EQ(QColor(20, 160, 60), ownPicture.pixelColor(80, 60));
    QSharedPointer<DashboardThumbnailBase> madeItem;
    model.FindThumbnail(made, madeItem);
    const QImage madePicture = ownItem ? PaintItem(*madeItem) : QImage();
    bool orange = false;
    for (int y = 10; y < 110 && !orange; ++y) {
        for (int x = 10; x < 168 && !orange; ++x) {
            const QColor c = madePicture.pixelColor(x, y);
            // Compares the channels with each other, so shading does not matter: the full colour
            // (200, 120, 40) passes, as does half of it, (100, 60, 20), since 100 > 60 and 60 >
            // 20. A grey such as (128, 128, 128) fails, because 128 is not above 168. The search
            // stops at the first hit.
            orange = c.red() > c.blue() + 40 && c.green() > c.blue();
        }
    }
    EXPECT_TRUE(orange) << "the made picture shows the mesh in its colours";
    // One file only: a package's own picture is not cached, and the damaged and the missing file
    // yield nothing to cache.
    EXPECT_EQ(1, QDir(cache.path()).entryList({QStringLiteral("*.png")}).size());
    // The user's package is left as it was.
    EXPECT_EQ(madeSize, QFileInfo(made).size());
    EXPECT_EQ(madeModified, QFileInfo(made).lastModified());

    view.show();
    Settle();
    EXPECT_TRUE(view.grab().save(QDir(ArtifactFolder()).filePath(QStringLiteral("local_list_states.png"))));
}

TEST_F(DashboardLocalListTest, MadePictureComesFromTheCacheUntilThePackageChanges)
{
    const QDir dir(folder.path());
    const QString made = PackageWithoutThumbnail(dir, QStringLiteral("made"));
    ASSERT_FALSE(made.isEmpty());
    // This first read draws the picture and leaves it in the cache folder.
    const auto first = DashboardPreviewLoader::ReadPreview(made, cache.path());
    ASSERT_FALSE(first.image.isNull());
    const QStringList cached = QDir(cache.path()).entryList({QStringLiteral("*.png")});
    ASSERT_EQ(1, cached.size());
    // A cached picture marked in red is what the next read returns.
    const QString cacheFile = QDir(cache.path()).filePath(cached.first());
    QImage marked(cacheFile);
    marked.fill(Qt::red);
    // The text entries stored in the PNG are kept, so the marked picture differs from the cached
    // one in its pixels alone.
    for (const QString& key : QImage(cacheFile).textKeys())
        marked.setText(key, QImage(cacheFile).text(key));
    ASSERT_TRUE(marked.save(cacheFile, "PNG"));
    // The mesh drawing would not be pure red in this corner, so red means that the file in the
    // cache was used and nothing was drawn anew.
    EXPECT_EQ(QColor(Qt::red), DashboardPreviewLoader::ReadPreview(made, cache.path()).image.pixelColor(5, 5));
    // Rewritten, the package gets a new picture.
    QFile::remove(made);
    ASSERT_FALSE(PackageWithoutThumbnail(dir, QStringLiteral("made")).isEmpty());
    QFile touch(made);
    ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
    // The same pyramid is written again, quite possibly within the same tick of the file clock.
    // Five seconds ahead makes the modification time differ for certain. ReadWrite opens the file
    // without truncating it, so the package stays whole.
    touch.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    touch.close();
    EXPECT_NE(QColor(Qt::red), DashboardPreviewLoader::ReadPreview(made, cache.path()).image.pixelColor(5, 5));
}

TEST_F(DashboardLocalListTest, OversizedOrUndecodablePreviewIsNotTrusted)
{
    // A thumbnail wider than any preview is refused before it is decoded.
    const QDir dir(folder.path());
    const QString package = PackageWithoutThumbnail(dir, QStringLiteral("huge"));
    ASSERT_FALSE(package.isEmpty());
    // Far too wide but only two pixels high, so the file itself stays small and its width is what
    // gets it refused.
    QImage wide(5000, 2, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const QString png = dir.filePath(QStringLiteral("huge.png"));
    ASSERT_TRUE(wide.save(png, "PNG"));
    ASSERT_TRUE(Mavix::IO::GetMeshIOService()->WriteThumbnailPNGFile(package.toStdWString(), png.toStdWString()));
    const auto preview = DashboardPreviewLoader::ReadPreview(package, cache.path());
    // Refusing the picture does not make the package damaged; its mesh is still readable.
    EXPECT_EQ(DashboardThumbnail::EFileState_Ready, preview.state);
    // Not the claimed picture: one drawn from the mesh instead.
    ASSERT_FALSE(preview.image.isNull());
    EXPECT_EQ(QSize(DashboardPreviewLoader::MADE_PREVIEW_WIDTH, DashboardPreviewLoader::MADE_PREVIEW_HEIGHT),
              preview.image.size());
}

// Without a picture of its own a file shows the ".png" beside it, named like
// it up to its last dot; a package's own picture, even one refused, comes first.
TEST_F(DashboardLocalListTest, AFileWithoutItsOwnPictureShowsTheOneBesideIt)
{
    const QDir dir(folder.path());
    // The default size of 64 x 48 leaves room for the pixel at (5, 5) that is compared below.
    const auto picture = [&dir](const QString& name, const QColor& colour, QSize size = QSize(64, 48)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(dir.filePath(name), "PNG")) << name.toStdString();
    };
    // The same text goes into each file whatever its extension, so no picture can come from the
    // content.
    const auto file = [&dir](const QString& name) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << name.toStdString();
        out.write("solid nothing\nendsolid nothing\n");
        return dir.filePath(name);
    };
    const QString obj = file(QStringLiteral("bunny.obj"));
    picture(QStringLiteral("bunny.png"), Qt::red);
    // Cut at the last dot the name is scan.part, so the green picture is right; cutting at the
    // first dot would find the red scan.png.
    const QString doubled = file(QStringLiteral("scan.part.stl"));
    picture(QStringLiteral("scan.part.png"), Qt::green);
    picture(QStringLiteral("scan.png"), Qt::red);
    // The only dot in shots.v2/model belongs to the folder. Cutting the whole path at its last dot
    // would leave "shots" and wrongly pick up the red shots.png.
    ASSERT_TRUE(dir.mkdir(QStringLiteral("shots.v2")));
    const QString undotted = file(QStringLiteral("shots.v2/model"));
    picture(QStringLiteral("shots.png"), Qt::red);
    const QString huge = file(QStringLiteral("huge.ply"));
    // One pixel over the limit, the smallest width that has to be refused.
    picture(QStringLiteral("huge.png"), Qt::red, QSize(DashboardPreviewLoader::MAX_PREVIEW_SIDE + 1, 2));
    const QString made = PackageWithoutThumbnail(dir, QStringLiteral("made"));
    ASSERT_FALSE(made.isEmpty());
    picture(QStringLiteral("made.png"), Qt::blue);
    const QString own = PackageWithThumbnail(dir, QStringLiteral("own"), Qt::red);
    ASSERT_FALSE(own.isEmpty());
    picture(QStringLiteral("own.png"), Qt::blue);
    const QString refused = PackageWithoutThumbnail(dir, QStringLiteral("refused"));
    ASSERT_FALSE(refused.isEmpty());
    // Only a source for the package's thumbnail; no file in the test is called wide, so it is
    // nobody's neighbour.
    picture(QStringLiteral("wide.png"), Qt::red, QSize(DashboardPreviewLoader::MAX_PREVIEW_SIDE + 1, 2));
    ASSERT_TRUE(Mavix::IO::GetMeshIOService()->WriteThumbnailPNGFile(refused.toStdWString(),
                                                                     dir.filePath("wide.png").toStdWString()));
    // Must not show: once a package has a picture of its own, even a refused one, the file beside
    // it is passed over and the mesh is drawn.
    picture(QStringLiteral("refused.png"), Qt::blue);

    const struct {
        const char* name;
        QString path;
        QColor colour; // invalid: no picture at all
        bool drawn;    // a picture drawn from the mesh
    } cases[] = {
        {"beside a mesh file", obj, Qt::red, false},
        {"up to the last dot", doubled, Qt::green, false},
        {"no dot in the file's name", undotted, QColor(), false},
        {"too large to decode", huge, QColor(), false},
        {"a package without its own", made, Qt::blue, false},
        {"a package's own first", own, Qt::red, false},
        {"a package's own refused", refused, QColor(), true},
    };
    for (const auto& c : cases) {
        const auto preview = DashboardPreviewLoader::ReadPreview(c.path, cache.path());
        EXPECT_EQ(DashboardThumbnail::EFileState_Ready, preview.state) << c.name;
        // Asked before the colour, because the drawn case also carries an invalid colour and would
        // otherwise be taken for one without a picture.
        if (c.drawn) {
            EXPECT_EQ(QSize(DashboardPreviewLoader::MADE_PREVIEW_WIDTH, DashboardPreviewLoader::MADE_PREVIEW_HEIGHT),
                      preview.image.size())
                << c.name;
        } else if (!c.colour.isValid()) {
            EXPECT_TRUE(preview.image.isNull()) << c.name;
        } else {
            ASSERT_FALSE(preview.image.isNull()) << c.name;
            EXPECT_EQ(c.colour, preview.image.pixelColor(5, 5)) << c.name;
        }
    }
}

TEST_F(DashboardLocalListTest, FileOpenedNowMovesFirstAndKeepsOneRow)
{
    const QDir dir(folder.path());
    const QString a = PackageWithThumbnail(dir, QStringLiteral("a"), Qt::red);
    const QString b = PackageWithThumbnail(dir, QStringLiteral("b"), Qt::blue);
    QWidget view;
    DashboardListModel model(&view);
    DashboardLocalThumbnailLoader loader(&model);
    loader.PreviewLoader().SetCacheFolder(cache.path());
    QSignalSpy loaded(&loader, &DashboardLocalThumbnailLoader::Loaded);
    loader.Reload({{a, false}, {b, false}});
    ASSERT_TRUE(loaded.wait(20000));
    // b is in the second row already, so it has to move to the first; adding it again would make
    // three rows.
    loader.Prepend({b, false});
    ASSERT_EQ(2u, model.ThumbnailCount());
    EXPECT_EQ(QFileInfo(b).absoluteFilePath(),
              qobject_cast<DashboardThumbnail*>(model.ThumbnailAt(0).data())->FilePath());
}

TEST_F(DashboardLocalListTest, RenameKeepsTheExtensionAndNeverReplacesAFile)
{
    const QDir dir(folder.path());
    const QString a = PackageWithThumbnail(dir, QStringLiteral("a"), Qt::red);
    const QString b = PackageWithThumbnail(dir, QStringLiteral("b"), Qt::blue);
    // Read before any renaming, to compare with b after the refused attempt.
    const QByteArray bBytes = [&b] {
        QFile file(b);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // Declared before the model and so destroyed after it.
    QWidget view;
    DashboardListModel model(&view);
    QSharedPointer<DashboardThumbnailBase> added;
    model.AddThumbnail(new DashboardThumbnail({a, false}, QPixmap()), added);
    QSignalSpy renamed(&model, &DashboardListModel::ThumbnailRenamed);

    QString told;
    // Set up ahead of the call, since the message appears while RenameFile is running; its text
    // ends up in told.
    AnswerNextDialog(QStringLiteral("OK"), &told);
    EXPECT_FALSE(model.RenameFile(model.index(0), QStringLiteral("b")));
    EXPECT_TRUE(told.contains(QStringLiteral("already there")));
    QFile kept(b);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(bBytes, kept.readAll()) << "the other file is untouched";
    EXPECT_TRUE(QFileInfo::exists(a));

    AnswerNextDialog(QStringLiteral("OK"));
    // A name that leads out of the folder is refused, so a rename can't move the file elsewhere.
    EXPECT_FALSE(model.RenameFile(model.index(0), QStringLiteral("../escape")));
    // The new name is given without an extension and the file becomes bust.qvm, keeping the one it
    // had.
    EXPECT_TRUE(model.RenameFile(model.index(0), QStringLiteral("bust")));
    const QString bust = dir.filePath(QStringLiteral("bust.qvm"));
    EXPECT_TRUE(QFileInfo::exists(bust));
    EXPECT_FALSE(QFileInfo::exists(a));
    // One signal for three attempts: the two refused ones emit nothing. It carries the old path,
    // then the new one.
    ASSERT_EQ(1, renamed.count());
    EXPECT_EQ(a, renamed.at(0).at(0).toString());
    EXPECT_EQ(bust, renamed.at(0).at(1).toString());
    EXPECT_EQ(bust, qobject_cast<DashboardThumbnail*>(model.ThumbnailAt(0).data())->FilePath());
}

TEST_F(DashboardLocalListTest, ShowInFolderOpensTheFilesFolderAndOpenOfAMissingFileAsks)
{
    const QDir dir(folder.path());
    const QString a = PackageWithThumbnail(dir, QStringLiteral("a"), Qt::red);
    const QString gone = dir.filePath(QStringLiteral("gone.qvm"));
    QWidget view;
    DashboardListModel model(&view);
    QSharedPointer<DashboardThumbnailBase> added;
    model.AddThumbnail(new DashboardThumbnail({a, false}, QPixmap()), added);
    model.AddThumbnail(new DashboardThumbnail({gone, false}, QPixmap()), added);
    QList<QUrl> shown;
    // Stands in for the desktop's file manager and records the URL. The opener is static and the
    // lambda refers to the local list shown, so the previous one has to be put back before the
    // test ends.
    const auto previous = DashboardListModel::SetFolderOpener([&shown](const QUrl& url) {
        shown << url;
        return true;
    });
    EXPECT_TRUE(model.ShowInFolder(model.index(0)));
    ASSERT_EQ(1, shown.size());
    // The folder is opened, not the file inside it.
    EXPECT_EQ(QUrl::fromLocalFile(QDir(folder.path()).absolutePath()), shown.first());
    DashboardListModel::SetFolderOpener(previous);

    QSignalSpy opened(&model, &DashboardListModel::OpenFile);
    model.OpenThumbnail(model.index(0));
    ASSERT_EQ(1, opened.count());
    EXPECT_EQ(a, opened.at(0).at(0).toString());
    QSignalSpy removed(&model, &DashboardListModelBase::ThumbnailRemoved);
    // With Keep the row stays and the count of opened files remains 1, so the missing file is not
    // passed on to be opened.
    AnswerNextDialog(QStringLiteral("Keep"));
    model.OpenThumbnail(model.index(1));
    EXPECT_EQ(2u, model.ThumbnailCount());
    EXPECT_EQ(1, opened.count());
    // With Remove the row goes and is announced once, which leaves a as the only row.
    AnswerNextDialog(QStringLiteral("Remove"));
    model.OpenThumbnail(model.index(1));
    EXPECT_EQ(1u, model.ThumbnailCount());
    EXPECT_EQ(1, removed.count());
    EXPECT_EQ(4, model.ContextActions(model.index(0), &model).size());
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
