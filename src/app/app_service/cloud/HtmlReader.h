#pragma once

// A small HTML reader for pages made for browsers: elements with their
// attributes and text, read in one pass without scripts, styles or anything a
// page refers to, within a size, element and depth budget. Unclosed elements
// close with their parent, stray end tags are dropped, and void elements
// (img, meta, input, ...) never hold children.
#include "kvl_app_service_export.h"

#include <QMap>
#include <QString>

#include <vector>

namespace Kvl::Services {

class KVL_APP_SERVICE_EXPORT HtmlReader {
public:
    static constexpr int kMaxBytes = 4 << 20;
    static constexpr int kMaxElements = 100000;
    static constexpr int kMaxDepth = 256;

    // False with the reason when the page is out of the budget; the elements
    // read before that are dropped.
    bool Read(const QByteArray& page, QString& reason);

    // Element indices; 0 is the document itself.
    static constexpr int kDocument = 0;
    // Elements below `within` (in document order) of tag `tag` (lower case)
    // that carry `className` among their classes (any when empty).
    std::vector<int> FindAll(int within, const QString& tag, const QString& className = {}) const;
    // The first such element, or -1.
    int FindFirst(int within, const QString& tag, const QString& className = {}) const;
    QString Attribute(int element, const QString& name) const;
    // The element's text and that of everything below it, entities decoded.
    QString PlainText(int element) const;

    // The content of the meta element named `name`, empty when there is none.
    QString MetaContent(const QString& name) const;

private:
    struct Node {
        QString tag; // empty for text
        QMap<QString, QString> attributes;
        QString text;
        int parent = -1;
        int end = 0; // one past the last node below it
    };

    std::vector<Node> m_nodes;
};

} // namespace Kvl::Services
