#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>

#include <cstdint>

namespace Mavix::Graphics {

class QvmSelectionSet;

// A tool run: Start (prepare), Do (the work), End (commit). Synchronous by
// default; with Asyn(true) DoOperation queues the work on eQoSBackground and
// returns eOpRunning. Statuses are EQvmOperationStatus values, eOpSuccess on success.
class MVX_YGS_EXPORT ITool {
public:
    virtual ~ITool();
    virtual EQvmToolKind kind() const = 0;
    virtual void Asyn(bool asynchronous) = 0;
    virtual bool isAsyn() const = 0;
    virtual int32_t StartOperation() = 0;
    virtual int32_t DoOperation() = 0;
    virtual int32_t EndOperation() = 0;
    virtual int32_t OperationStatus() const = 0;                       // eOpRunning while an async run is on
    virtual int32_t Execute(QvmSelectionSet* selection = nullptr) = 0; // setSelectionSet + Start + Do + End
    virtual void setSelectionSet(QvmSelectionSet* selection) = 0;      // null = the whole model
};

} // namespace Mavix::Graphics

Q_DECLARE_METATYPE(Mavix::Graphics::ITool*)
