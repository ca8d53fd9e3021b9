/*
 * Gives the string list an append that forwards to push_back.
 */
#include <Mavix/Objects/QvmString.h>

namespace Mavix::Objects {

void QvmWStringList::append(const QvmWString& text)
{
    push_back(text);
}

} // namespace Mavix::Objects
