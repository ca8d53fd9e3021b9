#pragma once

#include "IScanData.h"
#include "kvl_app_service_export.h"

namespace Kvl::Data {

// Scans are not read in this system: every scan answers empty values. The
// two handles name the scan and its project for a later reader; nothing
// here dereferences them.
class KVL_APP_SERVICE_EXPORT ScanData : public IScanData {
    Q_OBJECT

public:
    ScanData();
    ScanData(const void* scan, const void* project);
    ~ScanData() override;

    QString GetScanText1() const override;
    QString GetScanText2() const override;
    QString GetScanText3() const override;
    QImage GetScanImage1() const override;
    QImage GetScanImage2() const override;
    bool GetScanFlag() const override;

private:
    [[maybe_unused]] const void* scan = nullptr;
    [[maybe_unused]] const void* project = nullptr;
    QImage image1;
    QImage image2;
    [[maybe_unused]] QImage image3;
    [[maybe_unused]] double value1 = -1.0;
    [[maybe_unused]] double value2 = -1.0;
};

} // namespace Kvl::Data
