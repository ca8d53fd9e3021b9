// A test app built the way the program's apps are: the app object is a command
// that is also an IApp, and the commands it contributes are new objects of the
// same class. It serves only controllers of the class named by
// KVL_TEST_SERVED_CONTROLLER and contributes two commands with a null entry
// between them. Initialize counts its calls in the dynamic property
// "initializeCalls" of the app object, for the tests to read.

#include <ui_base/IApp.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/view/CmdsViewController.h>

#include <QObject>
#include <QString>

class AlphaApp : public Kvl::UiBase::CommandBase, public Kvl::UiBase::IApp {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KVL_IAPP_IID)
    Q_INTERFACES(Kvl::UiBase::IApp)

public:
    explicit AlphaApp(Kvl::UiBase::CmdsViewController* controller = nullptr, QString suffix = QString())
        : CommandBase(controller), suffix(std::move(suffix))
    {}

    QString commandId() const override { return QStringLiteral("AlphaApp") + suffix; }
    bool onExecuteAsync(bool) override { return true; }

    Mavix::Core::EQvmStatus Initialize() override
    {
        setProperty("initializeCalls", property("initializeCalls").toInt() + 1);
        return Mavix::Core::eQvmSuccess;
    }

    QList<Kvl::UiBase::CommandBase*> createCommands(Kvl::UiBase::CmdsViewController* controller) override
    {
        if (controller == nullptr || !controller->inherits(KVL_TEST_SERVED_CONTROLLER))
            return {};
        return {new AlphaApp(controller, QStringLiteral(".first")), nullptr,
                new AlphaApp(controller, QStringLiteral(".second"))};
    }

private:
    QString suffix;
};

#include "AlphaApp.moc"
