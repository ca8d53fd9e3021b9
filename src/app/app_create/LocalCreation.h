#pragma once

#include <kvl_app_create_export.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Kvl::AppCreate {

// What the creation page hands to local reconstruction.
struct KVL_APP_CREATE_EXPORT LocalCreationRequest {
    QString name;
    QStringList photos;
    // Written before the hand-over was offered: the run's folder.
    QString projectFolder;
    // 7 standard, 9 ultra.
    int quality = 7;
    bool smartCrop = false;
    bool smartTexture = false;
    // The engine's smoothing and subdivision levels of the full-quality
    // refinement; by default those of a smooth, coarse model.
    int surface = 8;
    int resolution = 10;
    bool generateTextures = true;
    // Called on the GUI thread when the run has ended: with the package's
    // path, or empty after a failure or a cancel.
    std::function<void(const QString& package)> finished;
};

// Local reconstruction as the creation page sees it: it takes a request and
// runs it on its own; false, with the reason, when it cannot start.
class KVL_APP_CREATE_EXPORT ILocalCreation {
public:
    virtual ~ILocalCreation();
    virtual bool Start(const LocalCreationRequest& request, QString& error) = 0;
    // Whether a run could start now, whatever its request; false with the
    // reason when not. Asked before the user chooses the model's settings.
    virtual bool CanStart(QString& error) const;
    // While a run works: the engine's programs then are its alone.
    virtual bool IsRunning() const;
};

// The local reconstruction the pages hand over to; null while the program has
// none, and the local way then stops at the hand-over and says so.
KVL_APP_CREATE_EXPORT void SetLocalCreation(std::shared_ptr<ILocalCreation> creation);
KVL_APP_CREATE_EXPORT std::shared_ptr<ILocalCreation> GetLocalCreation();

} // namespace Kvl::AppCreate
