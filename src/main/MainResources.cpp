#include "MainResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration function where it is used, so it
// must be used outside every namespace.
static void InitMainResources()
{
    Q_INIT_RESOURCE(main);
    // The icons of the app plug-ins' commands, which the program carries.
    Q_INIT_RESOURCE(printicons);
}

namespace Kvl {

void RegisterMainResources()
{
    static const bool registered = [] {
        InitMainResources();
        return true;
    }();
    (void)registered;
}

} // namespace Kvl
