#pragma once

#include "ISceneData.h"
#include "kvl_app_service_export.h"

#include <QList>
#include <QMatrix4x4>
#include <QString>

#include <memory>

namespace Kvl::Data {

class IMeshData;
class IScanData;

// A scan project: its scans, its mesh and its placement.
class KVL_APP_SERVICE_EXPORT IScanSceneData : public ISceneData {
    Q_OBJECT

public:
    using ScanPtr = std::shared_ptr<IScanData>;

    IScanSceneData();
    ~IScanSceneData() override;

    virtual QString GetSceneText() const = 0;
    virtual QString GetSceneLabel() const = 0;
    virtual std::shared_ptr<IMeshData> GetMeshData() const = 0;
    virtual bool GetSceneFlag() const = 0;
    virtual uint GetScanCount() const = 0;
    // Empty when index is out of range.
    virtual ScanPtr GetScan(uint index) const = 0;
    virtual QList<ScanPtr> GetScans() const = 0;
    virtual ScanPtr GetScanById(const QString& id) const = 0;
    virtual QMatrix4x4 GetTransform() const = 0;
};

} // namespace Kvl::Data
