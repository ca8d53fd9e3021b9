#pragma once

#include <Mavix/Core/ILogger.h>

#include <QString>

namespace Kvl::AppCreate {

// The kernel logger the reconstruction writes to; callable from workers.
Mavix::Core::ILogger* ReconstructionLogger();

} // namespace Kvl::AppCreate

// Logs a finished text (no format characters are read from it) at the call site.
#define KVL_RECON_LOG(severity, text)                                                                                  \
    MVX_LOG_AT(::Kvl::AppCreate::ReconstructionLogger(), (severity), L"%S", QString(text).toUtf8().constData())
