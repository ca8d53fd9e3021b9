// Every export through its command and flyout on the bunny and a textured
// package, read back by the mesh store's readers (and another FBX reader),
// with pictures of the panels kept in artifacts/export of the build folder.
#include "../support/EditorDisplayFixture.h"

#include <Kvl/Platform/FileSystem.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmMeshNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_edit/export/ExportCommand.h>
#include <app_edit/export/ExportDecimationFlyout.h>
#include <app_edit/export/ExportFlyout.h>
#include <app_edit/export/ExportOBJQuadFlyout.h>
#include <app_edit/export/ExportPNGFlyout.h>
#include <app_edit/export/ExportPointCloudFlyout.h>
#include <app_edit/export/ExportTemplate.h>
#include <app_edit/export/ExportTemplateFlyout.h>
#include <app_edit/export/ExportTextureFlyout.h>
#include <app_edit/export/ExportUpAxis.h>
#include <app_edit/export/ExportVideoFlyout.h>
#include <app_edit/export/TurnTableWidget.h>
#include <app_edit/topology/DecimateModelCommand.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/commands/CloseMeshCommand.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/commands/SaveMeshCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_widgets/widgets/PlaneScaleRotateWidget.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cstdint> // FFmpeg's C headers need the C99 integer-constant macros
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <ScreenshotSupport.h>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace Kvl::AppEdit {
namespace {

// Texts of the task dialogs answered while the object lives (OK clicked).
class DialogWatcher {
public:
    // The dialogs are found by polling, since a modal dialog runs an event loop of its own in
    // which this timer still fires. A test can therefore wait in press while its failure dialog is
    // answered here.
    DialogWatcher()
    {
        m_timer.setInterval(20);
        // The lambda uses this without a context object. That holds because the timer is a member:
        // it is destroyed with the watcher, and the connection goes with it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(widget);
                // A dialog that has been closed may still exist as a top-level widget. Skipping
                // hidden ones keeps it from being recorded again at the next tick.
                if (!dialog || !dialog->isVisible())
                    continue;
                QStringList texts;
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    texts << label->text();
                // Each dialog becomes one entry with its label texts joined, so labels "a" and "b"
                // give "a|b". The texts are read before the dialog is closed.
                seen << texts.join(QLatin1Char('|'));
                dialog->on_closebutton_clicked();
            }
        });
        m_timer.start();
    }
    // Entries stand in the order in which the dialogs were answered; the tests wait until the list
    // is no longer empty.
    QStringList seen;

private:
    QTimer m_timer;
};

// What a file read back is compared by. The extent is the size of the bounding box along the
// file's own x, y and z, which is how a change of the up axis becomes visible.
struct Counts {
    size_t faces = 0;
    size_t vertices = 0;
    std::array<double, 3> extent{};
};

// Reports a read error as a test failure itself and leaves counts untouched in that case, so
// callers need to check just the result. The mesh is handed out through keep when a test wants
// more than the numbers.
bool ReadBack(const QString& path, Counts& counts, Mavix::IO::ModelData* keep = nullptr)
{
    Mavix::IO::ModelData data;
    std::string error;
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), data, {}, error)) {
        ADD_FAILURE() << path.toStdString() << ": " << error;
        return false;
    }
    counts.faces = data.mesh.n_faces();
    counts.vertices = data.mesh.n_vertices();
    // Start values beyond real coordinates, so the first vertex sets all six. A file without
    // vertices would end with an extent of -2e300 on each axis, which no comparison in these tests
    // accepts.
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (const auto& vertex : data.mesh.vertices()) {
        const auto p = data.mesh.point(vertex);
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], double(p[k]));
            high[k] = std::max(high[k], double(p[k]));
        }
    }
    counts.extent = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    // The move comes last, because it empties data and the counts and extent above are read from
    // it.
    if (keep != nullptr)
        *keep = std::move(data);
    return true;
}

// A frames value of -1 means that no video stream could be examined, while 0 means that a stream
// was found but held no packets. Width and height stay 0 in the first case.
struct VideoFrames {
    int width = 0;
    int height = 0;
    int frames = -1;
};

// The video stream's packets, as FFmpeg's demuxer reads them: one a frame.
VideoFrames ProbeFrames(const QString& path)
{
    VideoFrames result;
    AVFormatContext* input = nullptr;
    // On failure avformat_open_input releases the context itself, so the early return has nothing
    // to close.
    if (avformat_open_input(&input, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return result;
    if (avformat_find_stream_info(input, nullptr) >= 0) {
        const int stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream >= 0) {
            result.width = input->streams[stream]->codecpar->width;
            result.height = input->streams[stream]->codecpar->height;
            result.frames = 0;
            AVPacket* packet = av_packet_alloc();
            // The demuxer delivers the packets of all streams mixed, so those of others are
            // skipped in the count. Each packet is still released before the next read, or its
            // buffer would leak.
            while (av_read_frame(input, packet) >= 0) {
                if (packet->stream_index == stream)
                    ++result.frames;
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
        }
    }
    avformat_close_input(&input);
    return result;
}

// The brightness (the decoded luma plane) of the frames at `indices`, in
// their order; frames are counted in display order from 0.
std::vector<QImage> DecodeLuma(const QString& path, const std::vector<int>& indices)
{
    // One slot for each requested index. A frame that is never reached leaves its slot null, so
    // the result can have the full size and still lack pictures; callers check each image as well.
    // A file that cannot be opened gives an empty list instead.
    std::vector<QImage> kept(indices.size());
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return {};
    const AVCodec* codec = nullptr;
    AVCodecContext* decoder = nullptr;
    int stream = -1;
    if (avformat_find_stream_info(input, nullptr) >= 0)
        stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream >= 0 && codec != nullptr) {
        decoder = avcodec_alloc_context3(codec);
        // avcodec_free_context sets the pointer to null, so a decoder that cannot be set up skips
        // the decoding block below and the input is still closed at the end. It also accepts a
        // context that was not allocated.
        if (decoder == nullptr || avcodec_parameters_to_context(decoder, input->streams[stream]->codecpar) < 0
            || avcodec_open2(decoder, codec, nullptr) < 0)
            avcodec_free_context(&decoder);
    }
    if (decoder != nullptr) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        int index = 0;
        // A packet may yield no frame or several, so everything that is ready is taken after each
        // one. The index is captured by reference and runs on across the calls, counting frames in
        // the order the decoder returns them.
        const auto drain = [&] {
            while (avcodec_receive_frame(decoder, frame) >= 0) {
                // The whole list is searched for each frame, so the indices may be unordered or
                // repeated: {150, 0, 150} fills slots 0 and 2 from the same frame.
                for (size_t k = 0; k < indices.size(); ++k) {
                    if (indices[k] != index)
                        continue;
                    QImage luma(frame->width, frame->height, QImage::Format_Grayscale8);
                    // The rows are copied one by one because both sides may pad them: the
                    // decoder's linesize can exceed the width, and QImage aligns its scan lines to
                    // four bytes. One copy of the whole plane would shear the picture.
                    for (int y = 0; y < frame->height; ++y)
                        std::memcpy(luma.scanLine(y), frame->data[0] + y * frame->linesize[0], size_t(frame->width));
                    kept[k] = luma;
                }
                ++index;
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0)
                drain();
            av_packet_unref(packet);
        }
        // A null packet tells the decoder that the stream has ended. It then gives out the frames
        // it held back for reordering; without this step the last frames of the video would be
        // missing.
        avcodec_send_packet(decoder, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
    }
    avformat_close_input(&input);
    return kept;
}

// The share of pixels whose brightness differs by more than 40 of 255.
double ShareDiffering(const QImage& a, const QImage& b)
{
    // Pictures that cannot be compared count as not differing. The tests demand a share above a
    // threshold, so a missing or wrongly sized picture makes them fail instead of passing
    // unnoticed.
    if (a.isNull() || a.size() != b.size())
        return 0.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            differing += std::abs(int(p[x]) - int(q[x])) > 40 ? 1 : 0;
    }
    // The result is a share of all pixels. For a frame of 1280 by 720, which has 921600 pixels,
    // the threshold of 0.002 used below means more than 1843 differing pixels.
    return double(differing) / double(qint64(a.width()) * a.height());
}

// How far the dark (drawn) pixels reach along the frame's middle column and
// along its middle row, on a light background.
QSize CrossExtent(const QImage& luma)
{
    const auto dark = [&](int x, int y) { return luma.constScanLine(y)[x] < 200; };
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 0; y < luma.height(); ++y)
        if (dark(luma.width() / 2, y)) {
            // The first dark pixel fixes the top and each later one moves the bottom, so gaps in
            // between count as part of the extent. Dark pixels from row 100 to row 399 give 300,
            // whatever lies between them.
            top = top < 0 ? y : top;
            bottom = y;
        }
    for (int x = 0; x < luma.width(); ++x)
        if (dark(x, luma.height() / 2)) {
            left = left < 0 ? x : left;
            right = x;
        }
    // The width comes from the middle row and the height from the middle column. A line without a
    // dark pixel gives 0, where the plain formula would give 1.
    return QSize(left < 0 ? 0 : right - left + 1, top < 0 ? 0 : bottom - top + 1);
}

// Runs exports the way a user does, but without a file dialog. SetUp installs a chooser that
// records what it was asked and returns a prepared path; begin opens the flyout, a test sets its
// options there, and press stores the path, applies the flyout and waits for the completion
// signal. Files are written to the fixture's folder and read back from it.
class ExportCommandDisplayTest : public AppEditTest::EditorDisplayFixture {
protected:
    ExportCommandDisplayTest() : EditorDisplayFixture(QSize(1200, 800)) {}

    void SetUp() override
    {
        EditorDisplayFixture::SetUp();
        // A fatal assertion in the base class leaves just that function, not this one. Without the
        // check the set-up would go on with an editor that may not exist.
        if (HasFatalFailure())
            return;
        ExportFlyout::setTargetChooser(
            [this](QWidget*, const QString& proposed, const QString& filter, bool folderOnly) {
                // The proposal is recorded with its kind in front, for example "folder:" for a
                // textured OBJ, so that a test can check both the proposed name and whether a file
                // or a folder was asked for.
                asked << (folderOnly ? QStringLiteral("folder:") : QStringLiteral("file:")) + proposed + " | " + filter;
                return answer;
            });
    }

    void TearDown() override
    {
        // The chooser is static and its lambda refers to this fixture, so it has to be removed
        // before the fixture is gone. The template file is reset for the same reason: it would
        // otherwise apply to the tests that follow.
        ExportFlyout::setTargetChooser({});
        Testing::SetExportTemplateFile(QString());
        EditorDisplayFixture::TearDown();
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    void open(const QString& package)
    {
        ASSERT_TRUE(editor->openFile(package));
        // openFile returns before the document is there. The wait ends when no reading is in
        // progress and the scene, its main model and the current document all exist, since the
        // tests use them without further checks.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return !editor->isIOInProgress() && editor->getScene3D() != nullptr
                       && editor->getScene3D()->getMainModel() != nullptr && currentDocument();
            },
            kWaitMs));
        Settle();
        // Taken after the document has settled; the expected face counts of the exports are
        // derived from it.
        faces = editor->getScene3D()->getMainModel()->getFaceCount();
    }

    void openBunny() { open(bunnyPackage()); }

    void openTexturedQuad()
    {
        // The three files are copied under their own names into one folder, so that the names
        // written in the OBJ and its material file can be resolved there. The texture check below
        // fails if one of them is not found.
        for (const char* name : {"textured_quad.obj", "textured_quad.mtl", "checker.png"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/") + name, path(name)));
        open(convert(path("textured_quad.obj")));
        ASSERT_TRUE(editor->getScene3D()->getMainModel()->hasTexture());
    }

    // The command of the kind, registered in the editor when it is not there.
    ExportCommand* command(const QString& id)
    {
        // An existing command is preferred, so repeated calls return the same one. The model and
        // template commands are the two kinds created here on demand.
        if (auto* found = qobject_cast<ExportCommand*>(editor->findCommand(id)))
            return found;
        Kvl::UiBase::CommandBase* made = nullptr;
        if (id == ExportModelCommand::className())
            made = new ExportModelCommand(editor);
        else if (id == ExportTemplateCommand::className())
            made = new ExportTemplateCommand(editor);
        EXPECT_NE(made, nullptr) << id.toStdString();
        return qobject_cast<ExportCommand*>(editor->addCommand(made));
    }

    // Opens the command's flyout; the content is shown as the button shows it.
    ExportFlyout* begin(ExportCommand* export_)
    {
        // Triggering the command may leave its frame hidden, in which case it is shown explicitly:
        // the tests check the visibility of panels, and a child of a hidden window does not count
        // as visible. The frame is what gets applied, the returned content holds the options.
        export_->trigger();
        Settle();
        Kvl::UiBase::FlyoutBase* frame = export_->flyout();
        EXPECT_NE(frame, nullptr);
        if (frame != nullptr && !frame->isVisible()) {
            frame->show();
            Settle();
        }
        return export_->content();
    }

    // Presses Export and waits for the end; false when the export failed.
    bool press(ExportCommand* export_, const QString& target, int timeoutMs = 120000)
    {
        // The answer has to be in place before the click, because the chooser reads it while the
        // export is being started.
        answer = target;
        // Three states: -1 while the export runs, 0 when it failed and 1 when it succeeded. The
        // slot shares ownership of the value, so it never writes to a variable that has gone out
        // of scope.
        auto ended = std::make_shared<std::atomic<int>>(-1);
        // The connection lives as long as this local object. When press returns it is cut, and a
        // later export reports to its own call alone.
        QObject context;
        QObject::connect(export_, &ExportCommand::MeshExportCompleted, &context,
                         [ended](bool succeeded) { *ended = succeeded ? 1 : 0; });
        export_->flyout()->on_apply_button_clicked();
        if (!QTest::qWaitFor([&] { return *ended >= 0; }, timeoutMs)) {
            ADD_FAILURE() << "the export of " << target.toStdString() << " did not end";
            return false;
        }
        Settle();
        return *ended == 1;
    }

    void keep(QWidget* widget, const QString& name)
    {
        Kvl::TestSupport::Pump(50);
        Kvl::TestSupport::Keep(widget->grab().toImage(), name);
    }

    // The path the chooser returns next. It stays until it is set again, so an export started
    // without press has to set it first.
    QString answer;
    // One entry for each question to the chooser, oldest first. Tests that export several times
    // look at the first or the last one.
    QStringList asked;
    // The face count of the document opened last, before any decimation.
    uint64_t faces = 0;
};

TEST_F(ExportCommandDisplayTest, TheEditorPlacesTheConsolidatedExportGroup)
{
    for (const QString& id :
         {ExportImageCommand::className(), ExportVideoCommand::className(), ExportOptionCommand::className()})
        EXPECT_NE(editor->findCommand(id), nullptr) << id.toStdString();
    // The model command is deliberately absent from the editor's own group, which is why command
    // registers it when a test needs it.
    EXPECT_EQ(editor->findCommand(ExportModelCommand::className()), nullptr);
}

// One format with the options chosen for it. The slider counts from zero, so position p keeps p +
// 1 percent of the faces: 49 stands for half of them and 24 for a quarter.
struct FormatCase {
    const char* format;
    const char* suffix;
    int sliderPosition; // 99 keeps every face
    bool yUp;
};

class ExportFormats : public ExportCommandDisplayTest, public ::testing::WithParamInterface<FormatCase> {};

// Each mesh format through the model command: the decimation and the up axis
// chosen in the flyout show in the file read back.
TEST_P(ExportFormats, WritesTheFormatWithTheChosenOptions)
{
    openBunny();
    ExportCommand* export_ = command(ExportModelCommand::className());
    ASSERT_NE(export_, nullptr);
    ExportFlyout* flyout = begin(export_);
    ASSERT_NE(flyout, nullptr);
    flyout->currentFormatComboBox()->setCurrentText(GetParam().format);
    // The sub panels depend on the format, so the editor gets time to exchange them before their
    // visibility is checked and their controls are used.
    Settle();
    ASSERT_EQ(flyout->currentFormat(), GetParam().format);
    ASSERT_TRUE(flyout->decimationPanel()->isVisible());
    flyout->decimationPanel()->setSliderPosition(GetParam().sliderPosition);
    flyout->upAxisPanel()->yUpCheckBox()->setChecked(GetParam().yUp);
    keep(export_->flyout(), QStringLiteral("export-model-%1").arg(GetParam().suffix));

    const QString target = path(QStringLiteral("bunny-out.%1").arg(GetParam().suffix));
    ASSERT_TRUE(press(export_, target)) << export_->lastFailure().toStdString();
    ASSERT_TRUE(QFileInfo::exists(target));

    Counts original, written;
    // The source file goes through the same reader as the export, so both extents are in file axes
    // and no turn made on opening enters the comparison.
    ASSERT_TRUE(ReadBack(path("bunny.obj"), original));
    ASSERT_TRUE(ReadBack(target, written));
    const double kept = double(GetParam().sliderPosition + 1) / 100.0;
    // The tolerance is two percent of the original count plus two faces. For 10000 faces and
    // slider position 24 the file must have 2500 faces, give or take 202.
    EXPECT_NEAR(double(written.faces), kept * double(faces), 0.02 * double(faces) + 2);
    // Y up turns the model's Z extent into the file's Y extent.
    const double fileY = written.extent[1];
    // Without the turn, the file's Y extent must be that of the source. The check works because it
    // compares sizes along one axis; five percent leaves room for the points that decimation
    // moves.
    const double expected = GetParam().yUp ? original.extent[2] : original.extent[1];
    EXPECT_NEAR(fileY, expected, 0.05 * expected);

    // FBX is also read by Assimp, as a second opinion independent of the program's own reader. Its
    // scene may be divided into several meshes, so their faces are added up, and triangulation
    // makes them comparable with the triangle count.
    if (QString(GetParam().suffix) == "fbx") {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(target.toStdString(), aiProcess_Triangulate);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        size_t fbxFaces = 0;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m)
            fbxFaces += scene->mMeshes[m]->mNumFaces;
        EXPECT_EQ(fbxFaces, written.faces);
    }
}

// The suffix serves as the name of each case, which GoogleTest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bunny, ExportFormats,
                         ::testing::Values(FormatCase{"OBJ", "obj", 49, false}, FormatCase{"STL", "stl", 24, true},
                                           FormatCase{"PLY", "ply", 99, true}, FormatCase{"FBX", "fbx", 74, false}),
                         [](const auto& info) { return std::string(info.param.suffix); });

struct UnitFormatCase {
    const char* format;
    const char* suffix;
    Ostrel::Veridane::Common::UnitType opensIn; // the unit the file opens in
};

class ExportUnitFormats : public ExportCommandDisplayTest, public ::testing::WithParamInterface<UnitFormatCase> {};

// The bunny set to inches, exported through the model command and opened as
// the program opens files: the model's size in millimetres again, shown in
// inches.
TEST_P(ExportUnitFormats, AModelInInchesOpensAgainInItsSize)
{
    openBunny();
    Mavix::Objects::IQVMNode* model = editor->getScene3D()->getMainModel();
    ASSERT_NE(model, nullptr);
    model->setUnit(Ostrel::Veridane::Common::UT_Inch);
    Settle();
    // The box is read after the change of unit, so it describes the model exactly as it is
    // exported.
    const Mavix::Objects::Box<double> bounds = model->getBoundingBox();
    std::array<double, 3> before{bounds.xLength(), bounds.yLength(), bounds.zLength()};
    // Only the three lengths matter here, not which axis they lie on, since writing and opening
    // may each turn the model. A box of 3 by 1 by 2 and one of 2 by 3 by 1 both become 1, 2, 3.
    std::sort(before.begin(), before.end());

    ExportCommand* export_ = command(ExportModelCommand::className());
    ASSERT_NE(export_, nullptr);
    ExportFlyout* flyout = begin(export_);
    ASSERT_NE(flyout, nullptr);
    flyout->currentFormatComboBox()->setCurrentText(GetParam().format);
    Settle();
    // All faces are kept, so a difference in size can come from the units and not from the
    // decimation.
    flyout->decimationPanel()->setSliderPosition(99);
    const QString target = path(QStringLiteral("inches-out.%1").arg(GetParam().suffix));
    ASSERT_TRUE(press(export_, target)) << export_->lastFailure().toStdString();

    Mavix::IO::ModelData opened;
    // The exported file is converted to a package and that package is read, which is the way a
    // document takes when it is opened. The result is a status, not a bool, and has to equal the
    // one for a loaded mesh.
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(convert(target).toStdWString(), opened, {}),
              Mavix::IO::eMeshLoaded);
    EXPECT_EQ(opened.unit, GetParam().opensIn);
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (const auto& vertex : opened.mesh.vertices()) {
        const auto p = opened.mesh.point(vertex);
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], double(p[k]));
            high[k] = std::max(high[k], double(p[k]));
        }
    }
    std::array<double, 3> after{high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    std::sort(after.begin(), after.end());
    // The tolerance is relative: a length of 150 may be off by 0.015. A missing or doubled inch
    // conversion changes the size by a factor of 25.4 and cannot pass.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(after[size_t(k)], before[size_t(k)], 1e-4 * before[size_t(k)]) << k;
}

INSTANTIATE_TEST_SUITE_P(Bunny, ExportUnitFormats,
                         ::testing::Values(UnitFormatCase{"OBJ", "obj", Ostrel::Veridane::Common::UT_Inch},
                                           UnitFormatCase{"STL", "stl", Ostrel::Veridane::Common::UT_Inch},
                                           UnitFormatCase{"PLY", "ply", Ostrel::Veridane::Common::UT_Inch},
                                           UnitFormatCase{"FBX", "fbx", Ostrel::Veridane::Common::UT_Inch}),
                         [](const auto& info) { return std::string(info.param.suffix); });

// The option command's advanced tab, and its panels for each format.
TEST_F(ExportCommandDisplayTest, TheOptionFlyoutExportsThroughItsAdvancedTab)
{
    openBunny();
    ExportCommand* export_ = command(ExportOptionCommand::className());
    ASSERT_NE(export_, nullptr);
    ExportFlyout* flyout = begin(export_);
    flyout->setCurrentTab(1);
    Settle();
    const struct {
        const char* format;
        QList<QWidget*> shown;
    } panels[] = {{"OBJ", {flyout->decimationPanel(), flyout->texturePanel(), flyout->upAxisPanel()}},
                  {"OBJ(Quads)", {flyout->quadPanel(), flyout->upAxisPanel()}},
                  {"XYZ", {flyout->pointCloudPanel()}},
                  {"PLY", {flyout->decimationPanel(), flyout->upAxisPanel()}}};
    for (const auto& entry : panels) {
        flyout->currentFormatComboBox()->setCurrentText(entry.format);
        Settle();
        for (QWidget* panel : flyout->subPanels()) {
            // The template panel is left out of the check, as it does not depend on the mesh
            // formats listed here.
            if (panel == flyout->templatePanel())
                continue;
            EXPECT_EQ(panel->isVisible(), entry.shown.contains(panel))
                << entry.format << " " << panel->objectName().toStdString();
        }
        // The parentheses are removed from the picture's name, so "OBJ(Quads)" is kept as
        // export-option-OBJQuads.
        keep(export_->flyout(), QStringLiteral("export-option-%1").arg(QString(entry.format).remove(QRegExp("[()]"))));
    }
    // Position 9 keeps ten percent of the faces.
    flyout->decimationPanel()->setSliderPosition(9);
    const QString target = path("bunny-option.ply");
    ASSERT_TRUE(press(export_, target)) << export_->lastFailure().toStdString();
    Counts written;
    ASSERT_TRUE(ReadBack(target, written));
    EXPECT_NEAR(double(written.faces), 0.10 * double(faces), 0.02 * double(faces) + 2);
}

// A point cloud of the chosen density.
TEST_F(ExportCommandDisplayTest, APointCloudFollowsTheChosenDensity)
{
    openBunny();
    ExportCommand* export_ = command(ExportModelCommand::className());
    ExportFlyout* flyout = begin(export_);
    flyout->currentFormatComboBox()->setCurrentText("XYZ");
    Settle();
    ASSERT_TRUE(flyout->pointCloudPanel()->isVisible());
    keep(export_->flyout(), QStringLiteral("export-model-xyz"));
    QList<qint64> lines;
    for (int density : {200000, 800000}) {
        // The density is set before the flyout is opened again, so the test also relies on the
        // flyout keeping the value from one opening to the next.
        flyout->pointCloudPanel()->densitySpinBox()->setValue(density);
        const QString target = path(QStringLiteral("cloud-%1.xyz").arg(density));
        begin(export_);
        ASSERT_TRUE(press(export_, target)) << export_->lastFailure().toStdString();
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The format has one point on each line, so the line breaks are the number of points.
        lines << file.readAll().count('\n');
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_GT(lines[0], 0);
    // Four times the density should give about four times the points, and more than twice is
    // enough to pass: 10000 points at first ask for more than 20000 afterwards.
    EXPECT_GT(lines[1], 2 * lines[0]) << "four times the density gives clearly more points";
}

// A template read from the settings file decides the face count and the
// axes: the same template with and without Y up differ by that turn alone.
TEST_F(ExportCommandDisplayTest, ATemplateExportRoundTrip)
{
    const QString settings = path("kelvra_app.cfg");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One pattern serves both templates, which differ in their name and their Y-up flag alone.
    // Whatever differs between the two exported files therefore comes from that flag.
    const char* entry = "<exporttemplate><name>%1</name><format>stl</format><y-up>%2</y-up>"
                        "<hyperlink>https://example.org/print</hyperlink><targetfacecount>"
                        "<large>3k</large><medium>2k</medium><small>1000</small></targetfacecount></exporttemplate>";
    file.write(("<settings><exporttemplates>" + QString(entry).arg("Print shop", "true")
                + QString(entry).arg("Flat", "false") + "</exporttemplates></settings>")
                   .toUtf8());
    file.close();
    // The file is announced before the template command is created, so that the command finds
    // these two templates and no others.
    Testing::SetExportTemplateFile(settings);

    openBunny();
    ExportCommand* export_ = command(ExportTemplateCommand::className());
    ExportFlyout* flyout = begin(export_);
    ASSERT_NE(flyout->templatePanel(), nullptr);
    EXPECT_EQ(flyout->fileTypeLabel()->text(), "Optimize for:");
    std::array<Counts, 2> written;
    for (int index : {0, 1}) {
        flyout->currentFormatComboBox()->setCurrentIndex(index);
        Settle();
        EXPECT_TRUE(flyout->templatePanel()->hyperlinkText().contains(">example.org/print</a>"));
        // Button 1 is the medium quality, which the settings give as "2k". The face count must
        // therefore be 2000, with three percent of tolerance.
        flyout->templatePanel()->qualityButton(1)->setChecked(true);
        if (index == 0)
            keep(export_->flyout(), QStringLiteral("export-template"));
        const QString target = path(QStringLiteral("bunny-template-%1.stl").arg(index));
        begin(export_);
        ASSERT_TRUE(press(export_, target)) << export_->lastFailure().toStdString();
        ASSERT_TRUE(ReadBack(target, written[size_t(index)]));
        EXPECT_NEAR(double(written[size_t(index)].faces), 2000.0, 60.0);
    }
    // The proposed name is made of the template's name without its space, the format and the face
    // count: "Print shop" becomes "Printshop".
    EXPECT_TRUE(asked.first().contains("bunny-Printshop-stl-2k")) << asked.first().toStdString();
    // The extents are compared crosswise, because the Y-up template turns the model: what is Y in
    // the first file is Z in the second, and the other way round.
    EXPECT_NEAR(written[0].extent[1], written[1].extent[2], 0.02 * written[1].extent[2]);
    EXPECT_NEAR(written[0].extent[2], written[1].extent[1], 0.02 * written[1].extent[1]);
}

// A textured OBJ goes into a folder of its own, with its material and its
// maps: rebaked at the chosen size, or the model's own. An export that fails
// takes its folder with it.
TEST_F(ExportCommandDisplayTest, ATexturedObjGetsAFolderOfItsOwn)
{
    openTexturedQuad();
    ExportCommand* export_ = command(ExportModelCommand::className());
    ExportFlyout* flyout = begin(export_);
    flyout->currentFormatComboBox()->setCurrentText("OBJ");
    Settle();
    ExportTextureFlyout* texture = flyout->texturePanel();
    ASSERT_TRUE(texture->isVisible());
    ASSERT_EQ(texture->textureMode(), TextureMode::Rebake);
    texture->textureSizeComboBox()->setCurrentText("512x512");
    texture->mapCheckBox("NormalMapCheckBox")->setChecked(true);
    keep(export_->flyout(), QStringLiteral("export-model-textured-obj"));
    // The folder with the model's own name is taken on purpose. The exports below must then move
    // on to textured_quad-1 and textured_quad-2 instead of writing into it.
    QDir().mkpath(path("out/textured_quad"));
    {
        // An export that fails after it began to write takes its own folder with it.
        ExportCommand::setExportRunner([](Mavix::Graphics::QvmScene*, const Kvl::Services::ExportParameters* parameters,
                                          const std::function<void(Kvl::Services::DocumentStatus)>& handler) {
            // Stands in for an export that breaks off: it leaves an incomplete file at the target,
            // reports the failure to the handler and still returns true, since the export itself
            // was accepted.
            QFile partial(parameters->filePath);
            if (partial.open(QIODevice::WriteOnly))
                partial.write("v 0 0 0\n");
            handler(Kvl::Services::ExportFailed);
            return true;
        });
        DialogWatcher dialogs;
        EXPECT_FALSE(press(export_, path("out")));
        // The real export has to be back before the runs below, which read the files they write.
        ExportCommand::setExportRunner({});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen.isEmpty(); }, 5000));
        // Just the folder made beforehand may remain. If the failed export left its own folder
        // behind, the next one could not be named textured_quad-1 as the table below expects.
        EXPECT_EQ(QDir(path("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"textured_quad"});
    }

    // A width of 0 means that the size of the map is not checked, because in the original mode the
    // model keeps its own. The folder numbers follow from the order of the runs.
    const struct {
        TextureMode mode;
        const char* folder;
        int width;
    } runs[] = {{TextureMode::Rebake, "textured_quad-1", 512}, {TextureMode::Original, "textured_quad-2", 0}};
    for (const auto& run : runs) {
        begin(export_);
        // The enumerator is used as the index of the entry, so the combo box has to list the modes
        // in the order of TextureMode.
        texture->textureModeComboBox()->setCurrentIndex(int(run.mode));
        texture->textureSizeComboBox()->setCurrentText("512x512");
        texture->mapCheckBox("NormalMapCheckBox")->setChecked(run.mode == TextureMode::Rebake);
        ASSERT_TRUE(press(export_, path("out"))) << export_->lastFailure().toStdString();
        // A textured OBJ asks for a folder, not for a file name. The chosen folder is the parent,
        // and the export makes its own folder inside it.
        ASSERT_TRUE(asked.last().startsWith("folder:")) << asked.last().toStdString();
        const QString target = path(QStringLiteral("out/%1/textured_quad.obj").arg(run.folder));
        ASSERT_TRUE(QFileInfo::exists(target)) << target.toStdString();
        Mavix::IO::ModelData data;
        Counts written;
        ASSERT_TRUE(ReadBack(target, written, &data));
        EXPECT_TRUE(data.hasUVs);
        // One texture is read through the material. The normal map is a file beside it, expected
        // only when the maps were rebaked with that box checked.
        ASSERT_EQ(data.textures.size(), 1u);
        if (run.width > 0) {
            EXPECT_EQ(data.textures[0].width, run.width);
            EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("out/%1/textured_quad_normal.png").arg(run.folder))));
        }
    }
}

// The image of the chosen size goes to the longer side of the view.
TEST_F(ExportCommandDisplayTest, AnImageHasTheChosenSize)
{
    openBunny();
    ExportCommand* export_ = command(ExportImageCommand::className());
    ASSERT_NE(export_, nullptr);
    ExportFlyout* flyout = begin(export_);
    ASSERT_NE(flyout->imagePanel(), nullptr);
    EXPECT_TRUE(flyout->imagePanel()->isVisible());
    EXPECT_FALSE(flyout->currentFormatComboBox()->isEnabled()) << "one format only";
    flyout->imagePanel()->sizeComboBox()->setCurrentIndex(3);
    keep(export_->flyout(), QStringLiteral("export-image"));
    // The panel derives the size from the view's proportions. For a view of 1200 by 800 the fourth
    // entry would give 1024 by about 683; the check below confirms that the longer side is 1024.
    const QSize expected = flyout->imagePanel()->imageSizeFor(editor->getView()->size());
    ASSERT_EQ(std::max(expected.width(), expected.height()), 1024);
    const QString target = path("bunny.png");
    ASSERT_TRUE(press(export_, target)) << export_->lastFailure().toStdString();
    const QImage image(target);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), expected);
    // The centre, where the model is expected, is compared with a pixel close to the corner, where
    // the background shows. A picture of one plain colour fails.
    EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), image.pixel(2, 2)) << "the model is in the picture";
}

// A turntable video of the chosen resolution and duration: FFmpeg reads
// every frame of it.
TEST_F(ExportCommandDisplayTest, ATurntableVideoHasTheChosenFrames)
{
    openBunny();
    ExportCommand* export_ = command(ExportVideoCommand::className());
    ASSERT_NE(export_, nullptr);
    ExportFlyout* flyout = begin(export_);
    ExportVideoFlyout* video = flyout->videoPanel();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->isVisible());
    EXPECT_TRUE(flyout->currentFormatComboBox()->isEnabled()) << "AVI and MKV";
    ASSERT_TRUE(video->turnTable()->hasWidgets());
    EXPECT_TRUE(video->turnTable()->isPlaced());
    video->resolutionComboBox()->setCurrentIndex(2);
    // Ten seconds at the 60 frames per second checked below make 600 frames.
    video->durationSlider()->setValue(10);
    keep(export_->flyout(), QStringLiteral("export-video"));
    const QString target = path("bunny-720p.avi");
    // Rendering and encoding all frames takes far longer than writing a mesh, so the limit is ten
    // minutes instead of the default two.
    ASSERT_TRUE(press(export_, target, 600000)) << export_->lastFailure().toStdString();
    EXPECT_TRUE(asked.last().contains("bunny-720p")) << asked.last().toStdString();
    const VideoFrames probed = ProbeFrames(target);
    EXPECT_EQ(probed.width, 1280);
    EXPECT_EQ(probed.height, 720);
    EXPECT_EQ(probed.frames, 10 * 60);
    // The camera goes round: frames along the path show other sides.
    const std::vector<QImage> frames = DecodeLuma(target, {0, 150, 300, 450});
    ASSERT_EQ(frames.size(), 4u);
    for (size_t k = 1; k < frames.size(); ++k) {
        ASSERT_FALSE(frames[k].isNull()) << k;
        // The sampled frames are 150 apart, a quarter of the 600. Each is compared with frame 0,
        // so a camera that stands still, or a video that repeats its first picture, fails.
        EXPECT_GT(ShareDiffering(frames[0], frames[k]), 0.002) << "frame " << k * 150 << " is frame 0";
    }
}

// A box standing on its file's up (Y) is filmed standing: the camera turns
// about the scene's up, at the box's height, so every frame shows it taller
// than wide; no handle, circle or camera model crosses the picture.
TEST_F(ExportCommandDisplayTest, ATurntableFilmsTheModelStandingWithoutItsHandles)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/tall_box_yup.obj"), path("tall_box.obj")));
    open(convert(path("tall_box.obj")));
    const auto up = editor->getScene3D()->getUCSUp();
    // The rest of the test builds on this premise. If the box were opened with another axis up,
    // standing in the picture would mean something else.
    ASSERT_NEAR(up.y, 1.0f, 1e-5f) << "the box opens Y up";
    ExportCommand* export_ = command(ExportVideoCommand::className());
    ExportFlyout* flyout = begin(export_);
    ExportVideoFlyout* video = flyout->videoPanel();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->turnTable()->hasWidgets());
    // The direction of the circle is its axis. When it points along the scene's up, the camera's
    // path is level and the box is not filmed from tilted positions.
    const auto axis = video->turnTable()->pathWidget()->getDirection();
    EXPECT_NEAR(axis.y, 1.0f, 1e-4f) << "the circle lies level with the scene's up";
    auto* watermark = video->findChild<QCheckBox*>(QStringLiteral("watermark_checkbox"));
    ASSERT_NE(watermark, nullptr);
    // CrossExtent takes every dark pixel on the middle row and column for the box, so nothing else
    // may be drawn there.
    watermark->setChecked(false);
    video->resolutionComboBox()->setCurrentIndex(2);
    video->durationSlider()->setValue(10);
    const QString target = path("tall_box.avi");
    ASSERT_TRUE(press(export_, target, 600000)) << export_->lastFailure().toStdString();
    // Four frames a quarter of the path apart, and 599, the last of the 600.
    const std::vector<QImage> frames = DecodeLuma(target, {0, 150, 300, 450, 599});
    ASSERT_EQ(frames.size(), 5u);
    for (size_t k = 0; k < frames.size(); ++k) {
        ASSERT_FALSE(frames[k].isNull()) << k;
        Kvl::TestSupport::Keep(frames[k], QStringLiteral("export-turntable-%1").arg(k));
        const QSize extent = CrossExtent(frames[k]);
        // In a frame 720 pixels high the box must cover more than 240 along the middle column,
        // which an empty or nearly empty picture cannot reach.
        EXPECT_GT(extent.height(), frames[k].height() / 3) << "frame " << k << ": the box is in the picture";
        // The box must be more than one and a half times as tall as wide: at 120 pixels of width
        // it needs more than 180 of height. A box lying on its side, or a handle crossing the
        // middle row, fails.
        EXPECT_GT(extent.height(), extent.width() * 3 / 2)
            << "frame " << k << ": " << extent.width() << " wide, " << extent.height() << " tall";
    }
    EXPECT_GT(ShareDiffering(frames[0], frames[1]), 0.002) << "a quarter turn shows the narrow side";
}

// The preview turns the camera from a timer: the GUI thread keeps serving
// events, a second press starts nothing, a released Escape stops it and the
// camera and handles come back.
TEST_F(ExportCommandDisplayTest, ThePreviewTurnsFromATimerAndStops)
{
    openBunny();
    ExportCommand* export_ = command(ExportVideoCommand::className());
    ExportFlyout* flyout = begin(export_);
    ExportVideoFlyout* video = flyout->videoPanel();
    ASSERT_TRUE(video->turnTable()->hasWidgets());
    Mavix::Graphics::CameraController* camera = editor->getView()->getCameraController();
    ASSERT_NE(camera, nullptr);
    // The position of the eye, the grabber and the length of the camera model are kept from before
    // the preview, because it moves the camera and removes the handles. All three are compared
    // again once it has stopped.
    const auto before = camera->getEyePosition();
    const auto grabber = video->turnTable()->pathWidget()->getGrabberPosition();
    ASSERT_NE(video->turnTable()->cameraNode(), nullptr);
    const float cameraLength = video->turnTable()->cameraNode()->getZLength();
    ASSERT_GT(cameraLength, 0.0f);

    QElapsedTimer call;
    call.start();
    video->previewButton()->click();
    // click runs the connected slots before it returns. A preview that turned the camera in a loop
    // inside the slot would hold this call for its whole length.
    EXPECT_LT(call.elapsed(), 200) << "the press returns at once";
    ASSERT_TRUE(video->isPreviewRunning());
    EXPECT_FALSE(video->previewButton()->isEnabled());
    EXPECT_FALSE(video->turnTable()->hasWidgets());
    // The button is disabled now, so this click must have no effect. A second preview running
    // beside the first would also raise the number of steps counted below.
    video->previewButton()->click();

    // The longest the GUI thread was away while the preview ran.
    qint64 longestGap = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer probe;
    probe.setInterval(5);
    // restart returns the time since the last tick and begins anew, so the longest gap is the
    // longest time in which the thread served no timer.
    QObject::connect(&probe, &QTimer::timeout, [&] { longestGap = std::max(longestGap, gap.restart()); });
    probe.start();
    QTest::qWait(700);
    probe.stop();
    // One software-rendered frame may take a while on a loaded machine; a
    // loop holding the thread would hold it for the whole preview.
    EXPECT_LT(longestGap, 250);
    // Between 20 and 50 steps in 700 ms mean one step every 14 to 35 ms. Fewer would show as a
    // jerky turn, and more would point to a second timer.
    EXPECT_GE(video->previewSteps(), 20);
    EXPECT_LE(video->previewSteps(), 50);
    const auto turned = camera->getEyePosition();
    EXPECT_GT(std::abs(turned.x - before.x) + std::abs(turned.y - before.y) + std::abs(turned.z - before.z), 1e-3);

    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    // The event is handed to the command directly, without relying on the keyboard focus. The
    // return value tells that the command has used the key.
    EXPECT_TRUE(export_->keyRelease(&escape));
    Settle();
    EXPECT_FALSE(video->isPreviewRunning());
    EXPECT_TRUE(video->previewButton()->isEnabled());
    ASSERT_TRUE(video->turnTable()->hasWidgets());
    const auto back = camera->getEyePosition();
    EXPECT_NEAR(back.x, before.x, 1e-3);
    EXPECT_NEAR(back.y, before.y, 1e-3);
    EXPECT_NEAR(back.z, before.z, 1e-3);
    const auto grabberBack = video->turnTable()->pathWidget()->getGrabberPosition();
    EXPECT_NEAR((grabberBack - grabber).length(), 0.0f, 1e-3f);
    // The node is fetched again instead of being kept from before, because the handles were taken
    // away during the preview and may have been built anew.
    ASSERT_NE(video->turnTable()->cameraNode(), nullptr);
    EXPECT_NEAR(video->turnTable()->cameraNode()->getZLength(), cameraLength, cameraLength * 1e-3f)
        << "the camera model keeps its size";

    // With the preview stopped, a key that means nothing to the command must be passed on, so that
    // others can handle it.
    QKeyEvent letter(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(export_->keyRelease(&letter));
}

struct RunnerCase {
    const char* what;
    bool accepted;
    int answer; // the status handed to the handler at once; -1 none
    bool exported;
};

class ExportAnswers : public ExportCommandDisplayTest, public ::testing::WithParamInterface<RunnerCase> {
protected:
    void TearDown() override
    {
        // The runner is static and the test's lambda refers to a local variable, so it is removed
        // here, where it also happens after a fatal assertion.
        ExportCommand::setExportRunner({});
        ExportCommandDisplayTest::TearDown();
    }
};

// The worker ends on every answer of the service: an export it does not
// accept fails at once instead of waiting for a handler that never comes,
// and an answer given before the worker waits is not missed.
TEST_P(ExportAnswers, TheWorkerEndsOnEveryAnswer)
{
    openBunny();
    QString seenTarget;
    ExportCommand::setExportRunner([&seenTarget](Mavix::Graphics::QvmScene*,
                                                 const Kvl::Services::ExportParameters* parameters,
                                                 const std::function<void(Kvl::Services::DocumentStatus)>& handler) {
        seenTarget = parameters->filePath;
        // The handler is called before the runner returns, which is earlier than the worker can
        // begin to wait for it. The answer must be remembered and not just signalled.
        if (GetParam().accepted && GetParam().answer >= 0)
            handler(Kvl::Services::DocumentStatus(GetParam().answer));
        return GetParam().accepted;
    });
    ExportCommand* export_ = command(ExportModelCommand::className());
    ExportFlyout* flyout = begin(export_);
    flyout->currentFormatComboBox()->setCurrentText("STL");
    Settle();
    // The watcher has to exist before the export starts, because the failure dialog may open while
    // press is still waiting.
    DialogWatcher dialogs;
    const QString target = path("answered.stl");
    // Ten seconds are plenty for a runner that writes nothing. A worker waiting for an answer that
    // never comes runs into this limit and is reported by press.
    EXPECT_EQ(press(export_, target, 10000), GetParam().exported);
    EXPECT_EQ(seenTarget, target);
    if (!GetParam().exported) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen.isEmpty(); }, 5000));
        EXPECT_FALSE(export_->lastFailure().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportAnswers,
                         ::testing::Values(RunnerCase{"not_accepted", false, -1, false},
                                           RunnerCase{"done_at_once", true, int(Kvl::Services::Exported), true},
                                           RunnerCase{"failed_at_once", true, int(Kvl::Services::ExportFailed), false}),
                         [](const auto& info) { return std::string(info.param.what); });

struct RefusalCase {
    const char* what;
    const char* target;     // below the test folder
    uint64_t roomBytes = 0; // a disk this full: files may grow to this size; 0 no limit
};

class RefusedExports : public ExportCommandDisplayTest, public ::testing::WithParamInterface<RefusalCase> {};

// A failed export is shown, names its file and leaves nothing behind.
TEST_P(RefusedExports, AreShownAndLeaveNothingBehind)
{
    openBunny();
    // An empty file that one of the cases uses as if it were a folder, so that nothing can be
    // created below it. It is made before the listing, since it belongs to the expected content.
    QFile blocker(path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ExportCommand* export_ = command(ExportModelCommand::className());
    ExportFlyout* flyout = begin(export_);
    flyout->currentFormatComboBox()->setCurrentText("STL");
    Settle();
    DialogWatcher dialogs;
    const QString target = path(GetParam().target);
    if (GetParam().roomBytes > 0) {
        ASSERT_TRUE(Kvl::Platform::LimitWrittenFileSize(GetParam().roomBytes));
    }
    // The limit holds for the whole process, so it is lifted straight after the export and before
    // the first check. No failed assertion can then leave it in force for later tests.
    const bool exported = press(export_, target);
    Kvl::Platform::LimitWrittenFileSize(0);
    EXPECT_FALSE(exported);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen.isEmpty(); }, 5000));
    // The fatal check guards the access to the first entry below, which must not be made on an
    // empty list.
    ASSERT_FALSE(dialogs.seen.isEmpty());
    // The message names the file without its folder: for "blocker/bunny.stl" it must contain
    // 'bunny.stl'.
    EXPECT_TRUE(
        dialogs.seen.first().contains(QStringLiteral("Export to '%1' failed!").arg(QFileInfo(target).fileName())))
        << dialogs.seen.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedExports,
                         ::testing::Values(RefusalCase{"folder is a file", "blocker/bunny.stl"},
                                           RefusalCase{"folder missing", "missing/bunny.stl"},
                                           RefusalCase{"no writer for the name", "bunny.stl.unknown"},
                                           RefusalCase{"no room", "bunny.stl", 64 * 1024}),
                         [](const auto& info) {
                             // The descriptions contain spaces, which GoogleTest does not allow in
                             // names, so "no room" becomes "no_room".
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

// Puts the document service's export back when a test ends, whatever way.
struct RunnerRestore {
    // A destructor also runs when a fatal assertion returns from the test early, where a plain
    // call at the end would be skipped. The runner is static and would otherwise stay for the next
    // test.
    ~RunnerRestore() { ExportCommand::setExportRunner({}); }
};

// True when the file could be opened and the whole text was taken. The file is closed on return,
// so the text can be read by others as soon as the caller goes on.
bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A missing file gives the same empty result as an empty one. The tests compare with texts that
// are not empty, so a file that has vanished is noticed.
QByteArray ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed export leaves the folder as it was: a file and a folder another
// program writes beside the target while the export runs survive, and so does
// an older file of the target's name; a later export replaces that file.
TEST_F(ExportCommandDisplayTest, AFailedExportLeavesWhatOthersWroteBesideIt)
{
    openBunny();
    RunnerRestore restore;
    const QString target = path("bunny.stl");
    ASSERT_TRUE(WriteText(target, "older"));
    // The content expected afterwards: what is there now and the two entries the runner adds. QDir
    // sorts by name, so appending them at the end matches as long as no other name comes after
    // "notes.txt". Hidden entries are listed too, so a temporary file cannot go unnoticed.
    const QStringList entries =
        QStringList(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QStringLiteral("notes.txt") << QStringLiteral("photos");
    const QString notes = path("notes.txt");
    const QString photos = path("photos");
    // Puts the foreign files in place and then calls the real service, so they appear after the
    // export has begun. An export that cleaned up by comparing the folder before and after would
    // delete them.
    ExportCommand::setExportRunner([&](Mavix::Graphics::QvmScene* scene,
                                       const Kvl::Services::ExportParameters* parameters,
                                       const std::function<void(Kvl::Services::DocumentStatus)>& handler) {
        // The other program, while the export runs.
        EXPECT_TRUE(WriteText(notes, "theirs"));
        EXPECT_TRUE(QDir().mkpath(photos));
        EXPECT_TRUE(WriteText(QDir(photos).filePath(QStringLiteral("one.jpg")), "picture"));
        return Kvl::Services::DocumentService::GetInstance().exportScene(scene, parameters, handler);
    });
    ExportCommand* export_ = command(ExportModelCommand::className());
    ExportFlyout* flyout = begin(export_);
    flyout->currentFormatComboBox()->setCurrentText("STL");
    Settle();
    DialogWatcher dialogs;
    // The disk is full after 64 KiB: the export's own file breaks off.
    ASSERT_TRUE(Kvl::Platform::LimitWrittenFileSize(64 * 1024));
    // The limit of 65536 bytes stops the mesh but not the small texts written by the runner, which
    // must come through whole.
    const bool exported = press(export_, target);
    Kvl::Platform::LimitWrittenFileSize(0);
    EXPECT_FALSE(exported);
    EXPECT_EQ(ReadText(notes), QByteArray("theirs"));
    EXPECT_EQ(ReadText(QDir(photos).filePath(QStringLiteral("one.jpg"))), QByteArray("picture"));
    EXPECT_EQ(ReadText(target), QByteArray("older")) << "the failed export did not touch the older file";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries)
        << "nothing of the export is left: "
        << QDir(folder.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               .join(' ')
               .toStdString();

    // The same runner is still installed and writes the same two entries again, so their content
    // and the listing are unchanged. This time there is no limit, and the export must replace the
    // older file.
    flyout = begin(export_);
    flyout->currentFormatComboBox()->setCurrentText("STL");
    Settle();
    ASSERT_TRUE(press(export_, target)) << export_->lastFailure().toStdString();
    Counts counts;
    ASSERT_TRUE(ReadBack(target, counts));
    // The count must match exactly, as the decimation slider has not been touched.
    EXPECT_EQ(counts.faces, faces);
    EXPECT_EQ(ReadText(notes), QByteArray("theirs"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);
}

// While an export runs, nothing closes, opens, saves or edits the document
// it reads; afterwards the commands are back as they were.
TEST_F(ExportCommandDisplayTest, DocumentAndEditCommandsWaitForARunningExport)
{
    openBunny();
    RunnerRestore restore;
    // Guards held, which the runner fills and the test reads, possibly on different threads.
    std::mutex mutex;
    std::function<void(Kvl::Services::DocumentStatus)> held;
    std::atomic<bool> started{false};
    ExportCommand::setExportRunner([&](Mavix::Graphics::QvmScene*, const Kvl::Services::ExportParameters*,
                                       const std::function<void(Kvl::Services::DocumentStatus)>& handler) {
        {
            // The handler is copied, because the reference is valid only while the runner is being
            // called. It is stored before started is set, so once the test sees the flag the copy
            // is complete.
            std::lock_guard<std::mutex> lock(mutex);
            held = handler;
        }
        started = true;
        // Accepted, but without an answer: the export stays in progress until the test itself
        // calls the stored handler.
        return true;
    });
    ExportCommand* export_ = command(ExportModelCommand::className());
    ExportFlyout* flyout = begin(export_);
    flyout->currentFormatComboBox()->setCurrentText("STL");
    Settle();
    const QStringList ids{Kvl::UiToolkit::CloseMeshCommand::className(), Kvl::UiToolkit::OpenMeshCommand::className(),
                          Kvl::UiToolkit::SaveMeshCommand::className(), DecimateModelCommand::className()};
    // The states from before the export are kept because a command may be disabled for reasons of
    // its own. Afterwards each must be as it was, not simply enabled.
    QList<bool> before;
    for (const QString& id : ids) {
        Kvl::UiBase::CommandBase* found = editor->findCommand(id);
        ASSERT_NE(found, nullptr) << id.toStdString();
        before << found->isEnabled();
    }
    answer = path("held.stl");
    auto ended = std::make_shared<std::atomic<int>>(-1);
    QObject context;
    QObject::connect(export_, &ExportCommand::MeshExportCompleted, &context,
                     [ended](bool succeeded) { *ended = succeeded ? 1 : 0; });
    // press would wait for the end, which comes only after the checks in between, so its steps are
    // spelled out here.
    export_->flyout()->on_apply_button_clicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    Settle();
    for (const QString& id : ids)
        EXPECT_FALSE(editor->findCommand(id)->isEnabled()) << id.toStdString() << " while the export runs";
    {
        std::lock_guard<std::mutex> lock(mutex);
        // This call ends the export from the test's side, and the wait below sees it through the
        // completion signal.
        held(Kvl::Services::Exported);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return *ended >= 0; }, 10000));
    Settle();
    for (int k = 0; k < ids.size(); ++k)
        EXPECT_EQ(editor->findCommand(ids.at(k))->isEnabled(), before.at(k)) << ids.at(k).toStdString();
}

} // namespace
} // namespace Kvl::AppEdit
