#pragma once

#include "kvl_app_service_export.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace Kvl::Data {

// One scan of a scan project.
class KVL_APP_SERVICE_EXPORT IScanData : public QObject {
    Q_OBJECT

public:
    IScanData();
    ~IScanData() override;

    virtual QString GetScanText1() const = 0;
    virtual QString GetScanText2() const = 0;
    virtual QString GetScanText3() const = 0;
    virtual QImage GetScanImage1() const = 0;
    virtual QImage GetScanImage2() const = 0;
    virtual bool GetScanFlag() const = 0;
};

} // namespace Kvl::Data
