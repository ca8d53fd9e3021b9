/*
 * Keeps a tree of named text nodes in memory and writes it out as one XML file. Put and Get walk
 * the same dotted path down from an unnamed root, one part for each level; Put creates what is
 * missing and Get gives up at the first gap. The disk is touched only by Save. Copies are deep, so
 * two objects never share nodes.
 */
#include "ReconLogStats.h"

#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamWriter>

namespace Kvl::AppCreate {

namespace {

const QString kAttribute = QStringLiteral("<xmlattr>");

// Children are held by unique_ptr and cannot be copied implicitly, so each subtree is cloned by
// recursion. The target's children are dropped first, hence `from` must not be `to` or lie inside
// it.
void CopyNode(const ReconLogStats::Node& from, ReconLogStats::Node& to)
{
    to.name = from.name;
    to.value = from.value;
    to.attributes = from.attributes;
    to.children.clear();
    for (const auto& child : from.children) {
        auto copy = std::make_unique<ReconLogStats::Node>();
        CopyNode(*child, *copy);
        to.children.push_back(std::move(copy));
    }
}

// The first child of that exact name wins. The pointer stays valid when siblings are added,
// because the vector holds pointers and not the nodes themselves.
ReconLogStats::Node* Child(ReconLogStats::Node& node, const QString& name, bool create)
{
    for (const auto& child : node.children)
        if (child->name == name)
            return child.get();
    if (!create)
        return nullptr;
    node.children.push_back(std::make_unique<ReconLogStats::Node>());
    node.children.back()->name = name;
    return node.children.back().get();
}

QString ElementName(QString name)
{
    // Only the file gets the underscores; the tree keeps the blanks, so Get needs the key as it
    // was put.
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

void WriteNode(QXmlStreamWriter& xml, const ReconLogStats::Node& node)
{
    xml.writeStartElement(ElementName(node.name));
    // The writer accepts attributes only before the element's first content, so they come ahead of
    // value and children.
    for (const auto& [name, value] : node.attributes)
        xml.writeAttribute(ElementName(name), value);
    if (node.children.empty())
        xml.writeCharacters(node.value);
    for (const auto& child : node.children)
        WriteNode(xml, *child);
    xml.writeEndElement();
}

} // namespace

ReconLogStats::ReconLogStats(const QString& filePath) : m_filePath(filePath) {}

ReconLogStats::~ReconLogStats() = default;

ReconLogStats::ReconLogStats(const ReconLogStats& other) : m_filePath(other.m_filePath)
{
    CopyNode(other.m_root, m_root);
}

ReconLogStats& ReconLogStats::operator=(const ReconLogStats& other)
{
    // On self-assignment CopyNode would clear the very children it is about to copy.
    if (this != &other) {
        CopyNode(other.m_root, m_root);
        m_filePath = other.m_filePath;
    }
    return *this;
}

void ReconLogStats::Put(const QString& key, const QString& value)
{
    const QStringList parts = key.split(QLatin1Char('.'));
    Node* node = &m_root;
    for (int i = 0; i < parts.size(); ++i) {
        // The marker counts only as the last part but one. "A.B.<xmlattr>.c" has four parts, so at
        // i = 2 the test 2 + 2 == 4 holds and c becomes an attribute of B.
        if (parts.at(i) == kAttribute && i + 2 == parts.size()) {
            for (auto& attribute : node->attributes)
                if (attribute.first == parts.at(i + 1)) {
                    attribute.second = value;
                    return;
                }
            node->attributes.emplace_back(parts.at(i + 1), value);
            return;
        }
        node = Child(*node, parts.at(i), true);
    }
    node->value = value;
}

QString ReconLogStats::Get(const QString& key) const
{
    const QStringList parts = key.split(QLatin1Char('.'));
    // Child takes a mutable node because it can create; with create false it changes nothing.
    Node* node = const_cast<Node*>(&m_root);
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i) == kAttribute && i + 2 == parts.size()) {
            for (const auto& attribute : node->attributes)
                if (attribute.first == parts.at(i + 1))
                    return attribute.second;
            return {};
        }
        node = Child(*node, parts.at(i), false);
        if (node == nullptr)
            return {};
    }
    return node->value;
}

bool ReconLogStats::Save() const
{
    QSaveFile file(m_filePath);
    if (m_filePath.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    // A document has one root element: the sections go under it.
    xml.writeStartElement(QStringLiteral("ReconstructionLog"));
    for (const auto& child : m_root.children)
        WriteNode(xml, *child);
    xml.writeEndElement();
    xml.writeEndDocument();
    // After a write error commit() is not called, and QSaveFile then leaves an earlier file at
    // that path untouched.
    return !xml.hasError() && file.commit();
}

} // namespace Kvl::AppCreate
