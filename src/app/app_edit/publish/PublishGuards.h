#pragma once

#include <kvl_app_edit_export.h>

#include <QString>
#include <QUrl>

namespace Kvl::AppEdit {

// Checks between what a person types or a server answers and what the
// publication does with it on this machine.
class KVL_APP_EDIT_EXPORT PublishGuards {
public:
    PublishGuards() = delete;

    // The most characters a file name made from a title keeps.
    static constexpr int kMaxFileNameLength = 64;

    // A bare file name (no extension) made from a project title: no path
    // separators, no "..", none of the characters file systems refuse, no
    // leading or trailing dots and spaces, no device names; `fallback` when
    // nothing is left. The raw title is only ever sent to the gallery.
    static QString FileNameFromTitle(const QString& title, const QString& fallback);

    // Whether a link a server handed back may be opened in the browser: an
    // http(s) link without user information to the host and port of the
    // configured gallery `galleryBase`.
    static bool IsGalleryLink(const QUrl& link, const QString& galleryBase);
};

} // namespace Kvl::AppEdit
