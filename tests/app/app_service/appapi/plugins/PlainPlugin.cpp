// A Qt plug-in that answers another interface id and is no app.

#include <QObject>
#include <QtPlugin>

class PlainPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Kvl.Tests.PlainPlugin/1.0")
};

#include "PlainPlugin.moc"
