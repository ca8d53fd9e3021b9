// A second translation unit, so the identity test compares keys made apart.
#include <Hwx/Objects/Intern.h>

Hwx::Objects::Intern WidgetKeyFromOtherUnit()
{
    return Hwx::Objects::Intern("IWidget3D");
}
