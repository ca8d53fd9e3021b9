#include "SceneDescription.h"

#include "TextOutput.h"

#include <QFile>
#include <QTextStream>

namespace Kvl::Engine {
namespace {

QString Escaped(const QString& text)
{
    QString escaped = text.toHtmlEscaped(); // & < > "
    return escaped.replace('\'', "&apos;");
}

} // namespace

bool WriteSceneDescription(const QString& path, const StitchScene& scene, QString& error)
{
    return WriteTextFile(
        path,
        [&](QTextStream& stream) {
            stream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PELX>\n";
            for (const StitchImage& image : scene.images) {
                stream << "\t<SHOT i=\"" << image.id << "\" ci=\"" << image.camera << "\">\n";
                if (image.registered)
                    stream << "\t\t<CFRM cf=\"1\"/>\n";
                stream << "\t\t<IPLN img=\"" << Escaped(image.path) << "\"/>\n\t</SHOT>\n";
            }
            stream << "</PELX>\n";
        },
        error);
}

} // namespace Kvl::Engine
