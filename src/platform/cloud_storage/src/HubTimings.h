#pragma once

// The library's timings, replaceable by tests (TesslyCloud_setTimings).
namespace Tessly {

long long ConfirmIntervalMs();
long long RequestTimeoutMs();
void SetTimings(long long confirmIntervalMs, long long requestTimeoutMs);

} // namespace Tessly
