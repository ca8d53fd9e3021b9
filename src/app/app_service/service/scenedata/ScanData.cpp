/*
 * Answers empty texts, a false flag and two images that are never filled here and so stay null;
 * the handles passed in are only stored.
 */
#include "ScanData.h"

namespace Kvl::Data {

ScanData::ScanData() = default;

ScanData::ScanData(const void* scanHandle, const void* projectHandle) : scan(scanHandle), project(projectHandle) {}

ScanData::~ScanData() = default;

QString ScanData::GetScanText1() const
{
    return QString();
}

QString ScanData::GetScanText2() const
{
    return QString();
}

QString ScanData::GetScanText3() const
{
    return QString();
}

QImage ScanData::GetScanImage1() const
{
    return image1;
}

QImage ScanData::GetScanImage2() const
{
    return image2;
}

bool ScanData::GetScanFlag() const
{
    return false;
}

} // namespace Kvl::Data
