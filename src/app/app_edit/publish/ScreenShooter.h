#pragma once

#include <kvl_app_edit_export.h>

#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Kvl::AppEdit {

// Renders the mesh view's scene from its current camera into a PNG on white
// in a private temporary folder (mode 0700, removed with the shooter) and
// keeps the picture. Captures run through the main thread's queue after
// Capture has returned; a capture that ends after the shooter is gone, or
// after a newer capture was asked for, is dropped.
class KVL_APP_EDIT_EXPORT ScreenShooter {
public:
    using Completion = std::function<void(bool captured)>;

    explicit ScreenShooter(Kvl::UiToolkit::MeshView* view);
    virtual ~ScreenShooter();

    ScreenShooter(const ScreenShooter&) = delete;
    ScreenShooter& operator=(const ScreenShooter&) = delete;

    // The picture file's base name is made from `name` (never `name` itself);
    // a picture already taken is renamed.
    virtual void SetName(const QString& name);
    virtual const QString& GetName() const;
    virtual void SetSize(const QSize& size);
    // Starts a capture; false, and the completion is never called, when no
    // capture could be started. The completion runs on the main thread.
    virtual bool Capture(const Completion& completion);
    virtual const QPixmap& GetPixmap() const;
    virtual QString GetFilePath() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace Kvl::AppEdit
