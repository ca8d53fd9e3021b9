#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace Kvl::Services {

// The photo-to-mesh web service's vocabulary: the qualities it makes meshes
// in, the states of a scene, and the properties record of one scene.
class LidoraWebApiWrapper {
public:
    // The service knows the qualities as 7, 8 and 9.
    enum EMeshQuality : qint32 { EMeshQuality_Draft = 0, EMeshQuality_Standard = 1, EMeshQuality_Best = 2 };

    enum EProgressStatus : qint32 {
        EProgressStatus_Unknown = 0,
        EProgressStatus_Canceled = 1,
        EProgressStatus_Done = 2,
        EProgressStatus_Error = 3,
        EProgressStatus_Created = 4,
        EProgressStatus_Processing = 5,
        EProgressStatus_All = 6
    };

    struct SceneProperties {
        QString sceneId;
        qint32 sceneType = 0; // 1 photo scene ("all" or empty), 2 scan-to-mesh, 0 other
        QString name;
        EMeshQuality quality = EMeshQuality_Draft;
        EProgressStatus status = EProgressStatus_Unknown;
        quint32 errorMessageId = 0;
        QList<QPair<QString, QString>> files; // (file id, file name), in reply order
        QDateTime creationDate;
        QString userId;
        QString outputFileName; // without its scheme: the output file's cloud id
    };
};

} // namespace Kvl::Services
