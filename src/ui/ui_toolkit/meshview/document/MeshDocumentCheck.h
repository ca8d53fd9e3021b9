#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QString>

namespace Kvl::UiToolkit {

// What an open must know of a file before it begins, found once where the
// open is asked for and carried with it from then on: whether the file can be
// tried at all, and whether it is converted into a package first.
class KVL_UI_TOOLKIT_EXPORT MeshDocumentCheck {
public:
    // Looks at the file: exists, of a supported type, a readable file, and
    // for a package its version (its one read before the load).
    static MeshDocumentCheck of(const QString& path);
    // A file known to be openable, e.g. a package the converter just wrote.
    MeshDocumentCheck(const QString& path, bool needsConversion);

    const QString& path() const { return m_path; }
    // What the user is told of a file that cannot be opened (missing,
    // unsupported or unreadable); empty when the file can be tried.
    const QString& refusal() const { return m_refusal; }
    bool canOpen() const { return m_refusal.isEmpty(); }
    // A mesh of another format, or a package of an older version.
    bool needsConversion() const { return m_needsConversion; }
    // The source of the conversion is a package (an upgrade, not an import).
    bool isPackage() const;

private:
    MeshDocumentCheck() = default;

    QString m_path;
    QString m_refusal;
    bool m_needsConversion = false;
};

} // namespace Kvl::UiToolkit
