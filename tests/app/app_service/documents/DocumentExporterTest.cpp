/*
 * Runs the exporter for meshes, quads, point clouds, images, videos and scan projects on a small
 * flat grid, then reads the results back or checks that nothing was written. exportScene picks the
 * writer by the parameters' kind. Without a status object it works before returning; with one it
 * queues a copy of the parameters. Scan projects go through an external program, which most of
 * those tests replace with a fake one that notes its arguments. The model and the output lie in
 * separate folders, so leftovers in either one show up in a plain listing.
 */
#include "DocumentTestSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <app_service/service/documents/DocumentExporter.h>
#include <app_service/service/documents/ExportParameters.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

namespace Kvl::Services::DocumentTest {
namespace {

// A grid of 20 by 20 squares with two triangles each, 800 faces in all.
constexpr int kGridFaces = 2 * 20 * 20;

// Kind 5 has no class of its own: the mesh exporter takes it like kind 0.
class KindParameters : public ExportParameters {
public:
    // Carries any number as its kind, so tests can also pass kinds that the exporter does not
    // know.
    explicit KindParameters(int kind) : m_kind(kind) {}
    int getType() const override { return m_kind; }
    // A queued export keeps a clone, so the copy has to carry the kind along.
    std::unique_ptr<ExportParameters> clone() const override { return std::make_unique<KindParameters>(*this); }

private:
    int m_kind;
};

// Returns -1 when the file is missing or cannot be read, which no expected count equals, so a
// failed export cannot pass as an empty mesh.
long long MeshFaces(const QString& path)
{
    Mavix::IO::ModelData data;
    std::string error;
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), data, {}, error))
        return -1;
    return static_cast<long long>(data.mesh.n_faces());
}

// Counts until readLine returns a null string at the end of the file. A blank line is empty but
// not null, so it is counted too. A file that does not open gives -1.
int LineCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    int lines = 0;
    QTextStream in(&file);
    while (!in.readLine().isNull())
        ++lines;
    return lines;
}

class DocumentExporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The model gets a folder of its own because a scan project export may put a temporary
        // package beside it. modelFolder then shows whether that package was removed.
        QDir(m_folder.path()).mkdir(QStringLiteral("model"));
        QDir(m_folder.path()).mkdir(QStringLiteral("out"));
        m_model = QDir(m_folder.path()).filePath(QStringLiteral("model/grid.qvm"));
        ASSERT_TRUE(WritePackage(m_model, 20));
        m_document = OpenLoaded(m_model);
        ASSERT_TRUE(m_document);
    }

    // The replaced exporter program and the two variables belong to the whole process. Left in
    // place, they would make a later test run the fake program or inherit its failure.
    void TearDown() override
    {
        Testing::SetScanProjectExporterProgram(QString());
        qunsetenv("KVL_FAKE_EXPORTER_EXIT");
        qunsetenv("KVL_FAKE_EXPORTER_NOTES");
        if (m_document)
            Service().closeDocument(m_document->getId());
    }

    Mavix::Graphics::QvmScene* scene() const { return m_document->getScene(); }
    QString out(const QString& name) const { return QDir(m_folder.path()).filePath(QStringLiteral("out/") + name); }
    // Hidden entries are listed as well, so a temporary file whose name starts with a dot is found
    // too.
    QStringList modelFolder() const
    {
        return QDir(QFileInfo(m_model).absolutePath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_folder;
    QString m_model;
    std::shared_ptr<Kvl::Data::KvlDocument> m_document;
    DocumentExporter m_exporter;
};

struct MeshCase {
    int kind;
    const char* file;
};

class MeshExportTest : public DocumentExporterTest, public ::testing::WithParamInterface<MeshCase> {};

// The export goes through the service without a status object, so the file is complete when the
// call returns and can be read at once. Every format has to keep all 800 faces.
TEST_P(MeshExportTest, WritesAFileThatReadsBack)
{
    std::unique_ptr<ExportParameters> parameters;
    switch (GetParam().kind) {
    case 1: parameters = std::make_unique<STLExportParameters>(); break;
    case 2: parameters = std::make_unique<FBXExportParameters>(); break;
    case 5: parameters = std::make_unique<KindParameters>(5); break;
    default: parameters = std::make_unique<OBJExportParameters>(); break;
    }
    parameters->filePath = out(QString::fromUtf8(GetParam().file));
    ASSERT_TRUE(Service().exportScene(scene(), parameters.get()));
    EXPECT_EQ(MeshFaces(parameters->filePath), kGridFaces);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MeshExportTest,
                         ::testing::Values(MeshCase{0, "mesh.obj"}, MeshCase{0, "mesh.ply"}, MeshCase{1, "mesh.stl"},
                                           MeshCase{2, "mesh.fbx"}, MeshCase{5, "mesh5.obj"}));

TEST_F(DocumentExporterTest, DecimationRunsBeforeTheExportOnlyWhenAsked)
{
    struct Case {
        double level;
        long long minFaces;
        long long maxFaces;
    };
    // Level 0 must keep exactly 800 faces. Level 0.5 aims at about half, and the bounds of 200 and
    // 600 leave the decimation room to miss 400.
    const Case cases[] = {{0.0, kGridFaces, kGridFaces}, {0.5, kGridFaces / 4, kGridFaces * 3 / 4}};
    for (const Case& c : cases) {
        OBJExportParameters parameters;
        parameters.decimationLevel = c.level;
        parameters.filePath = out(QStringLiteral("decimated-%1.obj").arg(c.level));
        ASSERT_TRUE(m_exporter.exportScene(scene(), &parameters));
        const long long faces = MeshFaces(parameters.filePath);
        EXPECT_GE(faces, c.minFaces) << c.level;
        EXPECT_LE(faces, c.maxFaces) << c.level;
    }
    // The export never changes the scene's model.
    EXPECT_EQ(scene()->getMainModel()->getFaceCount(), static_cast<uint64_t>(kGridFaces));
}

// Asks for no more than a readable mesh with faces in it. The target of 100 is not compared,
// because remeshing need not reach a target exactly.
TEST_F(DocumentExporterTest, QuadMeshExportWritesAnObj)
{
    OBJQuadExportParameters parameters;
    parameters.filePath = out(QStringLiteral("quads.obj"));
    parameters.targetFaceCount = 100;
    ASSERT_TRUE(m_exporter.exportScene(scene(), &parameters));
    EXPECT_GT(MeshFaces(parameters.filePath), 0);
}

// The density is per square metre of the model's surface: the grid's 200 mm
// square is 0.04 m^2, so 12,500 points a square metre are 500 points.
TEST_F(DocumentExporterTest, PointCloudsHaveOnePointALine)
{
    // Both formats get the same density, so their line counts may differ by nothing but the count
    // line at the top of the pts file.
    XYZExportParameters xyz;
    xyz.filePath = out(QStringLiteral("cloud.xyz"));
    xyz.sampling = 12500;
    PTSExportParameters pts;
    pts.filePath = out(QStringLiteral("cloud.pts"));
    pts.sampling = 12500;
    ASSERT_TRUE(m_exporter.exportScene(scene(), &xyz));
    ASSERT_TRUE(m_exporter.exportScene(scene(), &pts));
    EXPECT_EQ(LineCount(xyz.filePath), 500);
    EXPECT_EQ(LineCount(pts.filePath), 501) << "a count line, then the points";
}

// Twice the density gives twice the points; no density, no file.
TEST_F(DocumentExporterTest, APointCloudFollowsTheDensityOverTheRealSurface)
{
    XYZExportParameters cloud;
    // 25,000 points a square metre over 0.04 square metres are 1,000 points.
    cloud.sampling = 25000;
    cloud.filePath = out(QStringLiteral("denser.xyz"));
    ASSERT_TRUE(m_exporter.exportScene(scene(), &cloud));
    EXPECT_EQ(LineCount(cloud.filePath), 1000);
    // A density of zero would give an empty cloud, which counts as a failure and not as an empty
    // file. The new name makes sure that the check below does not find the first cloud.
    cloud.sampling = 0;
    cloud.filePath = out(QStringLiteral("none.xyz"));
    EXPECT_FALSE(m_exporter.exportScene(scene(), &cloud));
    EXPECT_FALSE(QFileInfo::exists(cloud.filePath));
}

// Gathers inputs that have to be refused: no model, no scene, no parameters, parameters of the
// wrong class, unknown kinds and a video without a viewport. Each one has its own valid target, so
// one listing at the end covers them all.
TEST_F(DocumentExporterTest, RefusedInputWritesNothing)
{
    // The document is created but not loaded, so it has a scene without a main model.
    Kvl::Data::KvlDocument empty(QStringLiteral("/nowhere/empty.qvm"));
    XYZExportParameters cloud;
    cloud.filePath = out(QStringLiteral("empty.xyz"));
    OBJQuadExportParameters quads;
    quads.filePath = out(QStringLiteral("empty.obj"));
    OBJExportParameters plain;
    plain.filePath = out(QStringLiteral("plain.obj"));
    PNGExportParameters image;
    image.filePath = out(QStringLiteral("image.png"));
    image.camera.setImageWidth(64);
    image.camera.setImageHeight(48);
    AVIExportParameters video;
    video.filePath = out(QStringLiteral("video.avi"));
    // One kind above and one below the known range, to cover both ends of the choice.
    const KindParameters unknown(10);
    const KindParameters negative(-1);

    EXPECT_FALSE(m_exporter.exportScene(empty.getScene(), &cloud)) << "no main model";
    EXPECT_FALSE(m_exporter.exportScene(empty.getScene(), &quads)) << "no main model";
    EXPECT_FALSE(m_exporter.exportScene(nullptr, &plain));
    EXPECT_FALSE(m_exporter.exportScene(scene(), nullptr));
    // Called directly, since exportScene would send these parameters to the mesh writer and the
    // check on their class would not be reached.
    EXPECT_FALSE(m_exporter.exportQuadMesh(scene(), &plain)) << "not quad parameters";
    EXPECT_FALSE(m_exporter.exportPointCloud(scene(), &plain)) << "not point-cloud parameters";
    EXPECT_FALSE(m_exporter.exportScene(scene(), &unknown));
    EXPECT_FALSE(m_exporter.exportScene(scene(), &negative));
    // Without rendering there is no image; without a viewport no video.
    if (!Mavix::Graphics::GetYgsCtrl()->isRenderingAvailable()) {
        // Tried only without rendering. With it the image could be written, and the empty folder
        // expected below would no longer be empty.
        EXPECT_FALSE(m_exporter.exportScene(scene(), &image));
    }
    EXPECT_FALSE(m_exporter.exportScene(nullptr, &image));
    EXPECT_FALSE(m_exporter.exportScene(scene(), &video));
    // Covers every refusal above at once: a single file written by any of them breaks it.
    EXPECT_EQ(QDir(out(QString())).entryList(QDir::Files), QStringList());
}

// Mesh exports run on a worker thread, image exports on the main queue, which needs the main
// thread. The recorded thread of the first status tells the two apart.
TEST_F(DocumentExporterTest, QueuedExportRunsOnTheQueueOfItsKind)
{
    Recorder mesh;
    {
        OBJExportParameters parameters;
        parameters.filePath = out(QStringLiteral("queued.obj"));
        // The return value says only that the export was queued. Its outcome arrives later through
        // the status object.
        ASSERT_TRUE(Service().exportScene(scene(), &parameters, mesh.status()));
        // The parameters go now: the task has its own copy.
    }
    // Waiting is enough here because the mesh export needs no event loop on this thread.
    ASSERT_TRUE(mesh.waitForCompletion());
    EXPECT_EQ(mesh.finals(), std::vector<DocumentStatus>{Exported});
    EXPECT_NE(mesh.threads().front(), std::this_thread::get_id());
    EXPECT_EQ(MeshFaces(out(QStringLiteral("queued.obj"))), kGridFaces);

    Recorder image;
    {
        PNGExportParameters parameters;
        parameters.filePath = out(QStringLiteral("queued.png"));
        ASSERT_TRUE(Service().exportScene(scene(), &parameters, image.status()));
    }
    EXPECT_EQ(image.completions(), 0) << "main-queue work runs only from the event loop";
    // Runs the queued image export on this thread, for at most 60 seconds. Queuing it succeeded,
    // yet its final status is ExportFailed: the two results are separate.
    ASSERT_TRUE(Mavix::Core::Testing::drainMainQueue(60000));
    EXPECT_EQ(image.finals(), std::vector<DocumentStatus>{ExportFailed});
    EXPECT_EQ(image.threads().front(), std::this_thread::get_id());
}

// Uses the real exporter program and converts its project back, so the face count shows that the
// mesh came through both directions.
TEST_F(DocumentExporterTest, ScanProjectThroughTheExporterProgram)
{
    const QString program = DocumentExporter::scanProjectExporterProgram();
    // Without a replacement the program is looked for beside the running executable.
    ASSERT_EQ(program, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Keystra.exe")));
    // The program is built separately, so its absence skips the test and does not fail it.
    if (!QFileInfo(program).isFile())
        GTEST_SKIP() << "the exporter program is not built: " << program.toStdString();
    QVPExportParameters parameters;
    parameters.filePath = out(QStringLiteral("project.qvp"));
    ASSERT_TRUE(m_exporter.exportScene(scene(), &parameters));
    // The package made for the program has been removed again, and the model's own file is the
    // only one left.
    EXPECT_EQ(modelFolder(), QStringList{QStringLiteral("grid.qvm")});
    // The project converts back into the same mesh.
    Recorder recorder;
    ASSERT_TRUE(Service().convertDocument(parameters.filePath, out(QStringLiteral("back.qvm")), recorder.status()));
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_EQ(recorder.finals(), std::vector<DocumentStatus>{Converted});
    EXPECT_EQ(PackageFaces(out(QStringLiteral("back.qvm"))), kGridFaces);
}

TEST_F(DocumentExporterTest, ScanProjectGetsTheNameUpToItsFirstDot)
{
    const QString notes = out(QStringLiteral("notes.txt"));
    Testing::SetScanProjectExporterProgram(QStringLiteral(KVL_FAKE_EXPORTER));
    // The fake program writes its arguments into the file that this variable names, one on each
    // line, and adds a last line saying whether the package existed while it ran.
    qputenv("KVL_FAKE_EXPORTER_NOTES", notes.toLocal8Bit());
    QVPExportParameters parameters;
    parameters.filePath = out(QStringLiteral("scan.v2.qvp"));
    ASSERT_TRUE(m_exporter.exportScene(scene(), &parameters));

    const QStringList arguments = QString::fromUtf8(ReadBytes(notes)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Four arguments and the closing line: the import option, the output folder, the project's
    // name, the package and then the package's state.
    ASSERT_EQ(arguments.size(), 5);
    EXPECT_EQ(arguments[0], QStringLiteral("--import"));
    // The program writes into the export's private folder beside the target,
    // which is emptied into the target's folder and removed afterwards.
    EXPECT_EQ(QFileInfo(arguments[1]).absolutePath(), QFileInfo(parameters.filePath).absolutePath());
    EXPECT_TRUE(QFileInfo(arguments[1]).fileName().startsWith(QStringLiteral(".export-")))
        << arguments[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(arguments[1]));
    // From scan.v2.qvp the name stops at the first dot, so the program gets scan and not scan.v2.
    EXPECT_EQ(arguments[2], QStringLiteral("scan"));
    EXPECT_TRUE(arguments[3].endsWith(QStringLiteral(".qvm")));
    // The package has to be there while the program runs and be gone once the export returns, so
    // both moments are checked.
    EXPECT_EQ(arguments[4], QStringLiteral("package-exists"));
    EXPECT_FALSE(QFileInfo::exists(arguments[3])) << "the temporary package is removed";
    EXPECT_EQ(modelFolder(), QStringList{QStringLiteral("grid.qvm")});
}

// Two failures at different points: a program that cannot be started, and one that starts but
// reports an error. In both the package is already written and has to be removed.
TEST_F(DocumentExporterTest, ScanProjectFailsWithoutLeavingAPackage)
{
    QVPExportParameters parameters;
    parameters.filePath = out(QStringLiteral("project.qvp"));

    Testing::SetScanProjectExporterProgram(out(QStringLiteral("missing-program")));
    EXPECT_FALSE(m_exporter.exportScene(scene(), &parameters));
    EXPECT_EQ(modelFolder(), QStringList{QStringLiteral("grid.qvm")});

    Testing::SetScanProjectExporterProgram(QStringLiteral(KVL_FAKE_EXPORTER));
    // The fake program ends with this exit code, and any code but zero has to fail the export.
    qputenv("KVL_FAKE_EXPORTER_EXIT", "1");
    EXPECT_FALSE(m_exporter.exportScene(scene(), &parameters));
    EXPECT_EQ(modelFolder(), QStringList{QStringLiteral("grid.qvm")});
    EXPECT_FALSE(QFileInfo::exists(parameters.filePath));
}

// A name that would read as an option never reaches the program, and
// nothing is written for it.
TEST_F(DocumentExporterTest, AScanProjectNameThatReadsAsAnOptionIsRefused)
{
    const QString notes = out(QStringLiteral("notes.txt"));
    Testing::SetScanProjectExporterProgram(QStringLiteral(KVL_FAKE_EXPORTER));
    qputenv("KVL_FAKE_EXPORTER_NOTES", notes.toLocal8Bit());
    // The first two names would begin with a dash. The third is empty, because its first dot is
    // also its first character.
    for (const char* name : {"-scan.qvp", "--help.qvp", ".qvp"}) {
        QVPExportParameters parameters;
        parameters.filePath = out(QString::fromLatin1(name));
        EXPECT_FALSE(m_exporter.exportScene(scene(), &parameters)) << name;
        // The fake program writes its notes whenever it runs, so a missing file shows that it was
        // not started.
        EXPECT_FALSE(QFileInfo::exists(notes)) << name << ": the program ran";
        // Hidden entries are included, so a private export folder left behind would be seen, as
        // its name begins with a dot.
        EXPECT_EQ(QDir(out(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
            << name;
        EXPECT_EQ(modelFolder(), QStringList{QStringLiteral("grid.qvm")}) << name;
    }
}

// A model that has no file of its own (made in the session) has its
// temporary package in the system's temporary folder, gone afterwards.
TEST_F(DocumentExporterTest, AScanProjectOfAModelWithoutAFileUsesTheTemporaryFolder)
{
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> made(new Mavix::Graphics::QvmScene());
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(MakeGrid(6));
    ASSERT_TRUE(made->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
    // The condition the test rests on: with no path there is no folder beside the model, so the
    // package has to go elsewhere.
    ASSERT_TRUE(model->getFilePath().empty());
    const QString notes = out(QStringLiteral("notes.txt"));
    Testing::SetScanProjectExporterProgram(QStringLiteral(KVL_FAKE_EXPORTER));
    qputenv("KVL_FAKE_EXPORTER_NOTES", notes.toLocal8Bit());
    QVPExportParameters parameters;
    parameters.filePath = out(QStringLiteral("made.qvp"));
    ASSERT_TRUE(m_exporter.exportScene(made.get(), &parameters));
    const QStringList arguments = QString::fromUtf8(ReadBytes(notes)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 5);
    EXPECT_EQ(arguments[2], QStringLiteral("made"));
    // Both sides are made absolute before they are compared, so a relative or untidy temporary
    // path does not break the check.
    EXPECT_TRUE(QFileInfo(arguments[3]).absoluteFilePath().startsWith(QDir(QDir::tempPath()).absolutePath()))
        << arguments[3].toStdString();
    EXPECT_EQ(arguments[4], QStringLiteral("package-exists"));
    EXPECT_FALSE(QFileInfo::exists(arguments[3]));
    // The package has a folder of its own below the temporary one, so removing the file alone
    // would still leave something behind.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(arguments[3]).absolutePath())) << "the package's folder is removed";
}

} // namespace
} // namespace Kvl::Services::DocumentTest
