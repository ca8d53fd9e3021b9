// A shared library that is no Qt plug-in at all.

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int kvl_test_not_a_plugin()
{
    return 42;
}
