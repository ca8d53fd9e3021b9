#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

namespace Kvl::Services {

// A cloud file, a local photo or a folder: for a cloud file its name in the
// folder, for a local photo its absolute path, for a folder its name. The id
// is empty for a local photo and for a folder not yet in the cloud. Maps
// order records by the lower-cased name, so names differing only in letter
// case are one key; equality compares name and id exactly.
struct SCloudFile {
    SCloudFile() = default;
    SCloudFile(const QString& fileName, const QString& fileId) : name(fileName), id(fileId) {}

    QString name;
    QString id;
    QUrl url;

    bool operator<(const SCloudFile& other) const { return name.toLower() < other.name.toLower(); }
    bool operator==(const SCloudFile& other) const { return name == other.name && id == other.id; }
    bool operator!=(const SCloudFile& other) const { return !(*this == other); }
};

// A folder the user confirmed, and whether a running upload-only task of it
// is to be continued.
struct SCloudFileInfo {
    QString name;
    QString id;
    QUrl url;
    bool continueTask = false;
};

} // namespace Kvl::Services

Q_DECLARE_METATYPE(Kvl::Services::SCloudFile)
Q_DECLARE_METATYPE(Kvl::Services::SCloudFileInfo)
