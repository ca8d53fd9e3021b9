#pragma once

#include "IScanSceneData.h"
#include "kvl_app_service_export.h"

#include <QMap>

namespace Kvl::Data {

class MeshData;

// The scene of a scan project. Scans are not read in this system, so the
// scan table stays empty and the scene answers empty values; the id, the
// label and the mesh data are real.
class KVL_APP_SERVICE_EXPORT ScanSceneData : public IScanSceneData {
    Q_OBJECT

public:
    ScanSceneData();
    ~ScanSceneData() override;

    QString GetId() const override;
    void SetId(const QString& id);
    // Always null.
    QString GetName() const override;
    void UpdateImagesDistance(const QMatrix4x4& camera) override;

    QString GetSceneText() const override;
    QString GetSceneLabel() const override;
    void SetSceneLabel(const QString& label);
    std::shared_ptr<IMeshData> GetMeshData() const override;
    bool GetSceneFlag() const override;
    uint GetScanCount() const override;
    ScanPtr GetScan(uint index) const override;
    QList<ScanPtr> GetScans() const override;
    ScanPtr GetScanById(const QString& id) const override;
    // The identity.
    QMatrix4x4 GetTransform() const override;

protected slots:
    void Deinitialize() override;

private:
    QString id;
    QString label;
    std::shared_ptr<MeshData> meshData;
    QMap<QString, ScanPtr> scans;
};

} // namespace Kvl::Data
