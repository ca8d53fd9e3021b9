// Registers, once when the library is loaded, the meta types that travel in
// queued signals, so that string-based connections naming them work.
#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>

#include <QMetaType>

namespace {

struct MetaTypeRegistration {
    MetaTypeRegistration()
    {
        qRegisterMetaType<Hwx::Objects::ADevMatrix>("Hwx::Objects::ADevMatrix");
        qRegisterMetaType<Hwx::float3>("Hwx::float3");
        qRegisterMetaType<Hwx::Objects::XLine<float>>("Hwx::Objects::XLine<float>");
    }
};

const MetaTypeRegistration registration;

} // namespace
