#pragma once

#include <QString>
#include <QtGlobal>

namespace Kvl::Services {

// One listed item of the user's cloud storage.
struct FileInfo {
    QString id; // the item's cloud id
    QString name;
    qint64 size = 0;      // bytes
    QString parentId;     // the folder that holds the item
    QString thumbnailUrl; // preview address for thumbnail size 2; empty when there is none
    bool isFolder = false;
};

} // namespace Kvl::Services
