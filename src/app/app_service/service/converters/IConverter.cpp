#include "IConverter.h"

#include <QFileInfo>

namespace Kvl::Services {

IConverter::IConverter(const QString& name, const QString& extension, const QString& description)
    : IConverter(name, QStringList{extension}, description)
{}

IConverter::IConverter(const QString& name, const QStringList& extensions, const QString& description)
    : m_name(name), m_description(description), m_extensions(extensions)
{}

IConverter::~IConverter() = default;

QString IConverter::getName() const
{
    return m_name;
}

QString IConverter::getDescription() const
{
    return m_description;
}

QStringList IConverter::getExtensions() const
{
    return m_extensions;
}

// Whole-suffix comparison: a part of an extension ("st", "o") must not pass
// for the format, or unrelated files would be handed to the converter.
bool IConverter::canConvert(const QString& path) const
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return false;
    return m_extensions.contains(suffix, Qt::CaseInsensitive);
}

} // namespace Kvl::Services
