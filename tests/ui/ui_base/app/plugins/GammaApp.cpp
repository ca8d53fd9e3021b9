// A test app whose contribution the manager partly refuses: a command without
// an id, then a good command listed twice. It serves only controllers whose
// object name is "gamma". The command without an id marks its destruction in
// the application object's dynamic property "gammaRefusedDestroyed".

#include <ui_base/IApp.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/view/CmdsViewController.h>

#include <QCoreApplication>
#include <QObject>

class GammaApp : public QObject, public Kvl::UiBase::IApp {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KVL_IAPP_IID)
    Q_INTERFACES(Kvl::UiBase::IApp)

public:
    Mavix::Core::EQvmStatus Initialize() override { return Mavix::Core::eQvmSuccess; }

    QList<Kvl::UiBase::CommandBase*> createCommands(Kvl::UiBase::CmdsViewController* controller) override;
};

namespace {

class GammaCommand : public Kvl::UiBase::CommandBase {
    Q_OBJECT

public:
    GammaCommand(Kvl::UiBase::CmdsViewController* controller, QString id) : CommandBase(controller), id(std::move(id))
    {}
    ~GammaCommand() override
    {
        if (id.isEmpty())
            QCoreApplication::instance()->setProperty("gammaRefusedDestroyed", true);
    }
    QString commandId() const override { return id; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString id;
};

} // namespace

QList<Kvl::UiBase::CommandBase*> GammaApp::createCommands(Kvl::UiBase::CmdsViewController* controller)
{
    if (controller == nullptr || controller->objectName() != QLatin1String("gamma"))
        return {};
    auto* good = new GammaCommand(controller, QStringLiteral("GammaCommand"));
    return {new GammaCommand(controller, QString()), good, good};
}

#include "GammaApp.moc"
