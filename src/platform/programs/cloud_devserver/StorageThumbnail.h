#pragma once

// Thumbnails of stored files: an image scaled to fit the edge, or a mesh
// package's embedded thumbnail scaled the same way; always PNG.
#include <QByteArray>
#include <QString>

#include <string>

namespace Kvl::DevServer {

// The edges of sizes 0, 1 and 2.
int ThumbnailEdge(int size);

// PNG bytes, or empty with the reason in `error` (a file that is neither a
// readable image nor a package with a thumbnail, or one beyond the budgets).
QByteArray MakeThumbnail(const QString& contentPath, const std::string& name, int edge, std::string& error);

} // namespace Kvl::DevServer
