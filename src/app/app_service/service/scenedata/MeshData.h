#pragma once

#include "IMeshData.h"
#include "kvl_app_service_export.h"

namespace Kvl::Data {

// The editable mesh data: three paths, null until set.
class KVL_APP_SERVICE_EXPORT MeshData : public IMeshData {
public:
    MeshData();
    ~MeshData() override;

    const QString& GetPath() const override;
    const QString& GetPath2() const override;
    const QString& GetPath3() const override;

    void SetPath(const QString& path);
    void SetPath2(const QString& path);
    void SetPath3(const QString& path);

private:
    QString path;
    QString path2;
    QString path3;
};

} // namespace Kvl::Data
