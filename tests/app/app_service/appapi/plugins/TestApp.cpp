// A test app. Each build of this file is one app library; its name, its
// Initialize result and the tags it returns as commands come from compile
// definitions. Every call is appended as one line ("<call> <app name> [detail]")
// to the journal file named by KVL_TEST_APP_JOURNAL, which the tests read.

#include <ui_base/IApp.h>

#include <QFile>
#include <QObject>
#include <QString>

namespace {

void Journal(const QString& line)
{
    const QString path = qEnvironmentVariable("KVL_TEST_APP_JOURNAL");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

} // namespace

class TestApp : public QObject, public Kvl::UiBase::IApp {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KVL_IAPP_IID)
    Q_INTERFACES(Kvl::UiBase::IApp)

public:
    Mavix::Core::EQvmStatus Initialize() override
    {
        Journal(QStringLiteral("Initialize " KVL_TEST_APP_NAME));
        return static_cast<Mavix::Core::EQvmStatus>(KVL_TEST_APP_STATUS);
    }

    void Terminate() override { Journal(QStringLiteral("Terminate " KVL_TEST_APP_NAME)); }

    // The "commands" are tag values, never dereferenced: the app manager only
    // passes the pointers on, and the tests check which tags arrive in what order.
    QList<Kvl::UiBase::CommandBase*> createCommands(Kvl::UiBase::CmdsViewController* controller) override
    {
        const auto controllerTag = reinterpret_cast<quintptr>(controller);
        Journal(QStringLiteral("createCommands " KVL_TEST_APP_NAME " ") + QString::number(controllerTag, 16));
        QList<Kvl::UiBase::CommandBase*> commands;
        for (int i = 1; i <= KVL_TEST_APP_COMMANDS; ++i)
            commands.append(reinterpret_cast<Kvl::UiBase::CommandBase*>(quintptr(KVL_TEST_APP_TAG_BASE + i)));
        return commands;
    }
};

#include "TestApp.moc"
