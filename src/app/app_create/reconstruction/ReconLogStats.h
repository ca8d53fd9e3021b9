#pragma once

#include "kvl_app_create_export.h"

#include <QString>

#include <memory>
#include <vector>

namespace Kvl::AppCreate {

// The statistics of one local reconstruction: a tree of keyed values saved
// as an XML file (extension "rcl") next to the photos. Keys are paths whose
// parts are separated by '.'; a part "<xmlattr>" makes the next part an
// attribute of its parent element.
class KVL_APP_CREATE_EXPORT ReconLogStats {
public:
    explicit ReconLogStats(const QString& filePath = {});
    virtual ~ReconLogStats();
    ReconLogStats(const ReconLogStats& other);
    ReconLogStats& operator=(const ReconLogStats& other);

    // Sets the value at `key`, creating missing elements; an existing element
    // at that path (the first one) gets its value replaced.
    void Put(const QString& key, const QString& value);
    // The value at `key`; empty when there is none.
    QString Get(const QString& key) const;

    // Writes the file as UTF-8 XML, the top-level entries under one root
    // element "ReconstructionLog". Element names are XML names, so blanks in a
    // key's parts are written as '_'. False when it cannot be written.
    bool Save() const;
    const QString& GetFilePath() const { return m_filePath; }

    struct Node {
        QString name;
        QString value;
        std::vector<std::pair<QString, QString>> attributes;
        std::vector<std::unique_ptr<Node>> children;
    };

private:
    Node m_root;
    QString m_filePath;
};

} // namespace Kvl::AppCreate
