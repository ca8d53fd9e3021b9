/*
 * Exports the view's scene to a PNG, flattens that file onto white and loads it as the current
 * picture. Capture starts the export and returns; the lambda it hands over finishes the work
 * later. Both sides share one State, which the shooter owns and the lambda holds only weakly, so
 * the end of an export can tell whether its shooter still exists and whether a newer capture has
 * replaced it.
 */
#include "ScreenShooter.h"

#include "PublishGuards.h"

#include <app_edit/export/ExportPNGFlyout.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/DocumentStatus.h>
#include <app_service/service/documents/ExportParameters.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

namespace Kvl::AppEdit {

namespace {

Q_LOGGING_CATEGORY(lcScreenShooter, "kvl.publish.screenshot")

const QString kDefaultName = QStringLiteral("screenshot");

// The PNG as the exporter wrote it, laid over white so that no pixel stays
// transparent.
bool FillBackground(const QString& path, const QColor& color)
{
    // The image is read into memory in full first, which is what allows the save below to
    // overwrite the same path.
    const QImage captured(path);
    if (captured.isNull())
        return false;
    QImage filled(captured.size(), QImage::Format_ARGB32_Premultiplied);
    filled.fill(color);
    QPainter painter(&filled);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.drawImage(filled.rect(), captured);
    painter.end();
    // The null format lets Qt choose PNG from the file suffix; PNG is lossless, so 100 affects the
    // file's size, not its pixels.
    return filled.save(path, nullptr, 100);
}

} // namespace

struct ScreenShooter::State {
    QPointer<Kvl::UiToolkit::MeshView> view;
    QPixmap picture;
    QSize size{512, 512};
    QString name = kDefaultName;
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/kelvra-screenshot-XXXXXX")};
    // Only the newest capture's end counts.
    quint64 generation = 0;

    // An empty path stands for "no usable folder"; Capture refuses to start on it.
    QString FilePath() const { return folder.isValid() ? folder.filePath(name + QStringLiteral(".png")) : QString(); }
};

ScreenShooter::ScreenShooter(Kvl::UiToolkit::MeshView* view) : m_state(std::make_shared<State>())
{
    m_state->view = view;
    if (!m_state->folder.isValid())
        qCWarning(lcScreenShooter).noquote() << "No folder for screenshots:" << m_state->folder.errorString();
}

ScreenShooter::~ScreenShooter() = default;

void ScreenShooter::SetName(const QString& name)
{
    const QString before = m_state->FilePath();
    m_state->name = PublishGuards::FileNameFromTitle(name, kDefaultName);
    const QString after = m_state->FilePath();
    // Without a folder both paths are empty and therefore equal, so nothing is touched. The old
    // file is removed first because QFile::rename does not overwrite an existing target.
    if (before != after && QFile::exists(before)) {
        QFile::remove(after);
        if (!QFile::rename(before, after))
            qCWarning(lcScreenShooter).noquote() << "Cannot rename the screenshot to" << after;
    }
}

const QString& ScreenShooter::GetName() const
{
    return m_state->name;
}

void ScreenShooter::SetSize(const QSize& size)
{
    // QSize counts 0 x 512 as valid, hence the second test; a refused size leaves the former one
    // in force.
    if (size.isValid() && !size.isEmpty())
        m_state->size = size;
}

bool ScreenShooter::Capture(const Completion& completion)
{
    const QString path = m_state->FilePath();
    Kvl::UiToolkit::MeshView* view = m_state->view;
    Kvl::Services::PNGExportParameters parameters;
    if (path.isEmpty() || view == nullptr || view->getScene3D() == nullptr
        || !ExportPNGFlyout::FillViewParameters(view, m_state->size, QColor(Qt::white), parameters))
        return false;
    parameters.filePath = path;

    // Counted only after the checks above, so a call refused there does not invalidate a capture
    // still running. Example: capture 1 is pending when capture 2 raises the count to 2; when 1
    // ends, 1 != 2 and it returns without calling its completion.
    const quint64 generation = ++m_state->generation;
    const std::weak_ptr<State> weak = m_state;
    // The service works on its own copy of the parameters.
    return Kvl::Services::DocumentService::GetInstance().exportScene(
        view->getScene3D(), &parameters, [weak, generation, path, completion](Kvl::Services::DocumentStatus status) {
            const std::shared_ptr<State> state = weak.lock();
            if (!state || state->generation != generation)
                return;
            bool ok = status == Kvl::Services::Exported && FillBackground(path, Qt::white);
            if (ok) {
                // Loaded into a local first, so a failed capture leaves the previous picture in
                // place.
                QPixmap picture(path);
                ok = !picture.isNull();
                if (ok)
                    state->picture.swap(picture);
            }
            if (!ok)
                qCWarning(lcScreenShooter).noquote() << "The screenshot" << path << "was not taken.";
            // Called last, so that GetPixmap already returns the new picture inside the
            // completion.
            if (completion)
                completion(ok);
        });
}

const QPixmap& ScreenShooter::GetPixmap() const
{
    return m_state->picture;
}

QString ScreenShooter::GetFilePath() const
{
    return m_state->FilePath();
}

} // namespace Kvl::AppEdit
