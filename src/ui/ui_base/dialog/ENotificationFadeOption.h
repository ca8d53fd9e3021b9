#pragma once

namespace Kvl {
namespace UiBase {

// How a notification appears and goes away.
enum ENotificationFadeOption {
    // Fades in, waits for the dismiss interval, fades out.
    ENotificationFadeOption_FadeInFadeOut = 0,
    // Fades in, pulses with the spinner until dismissed by a call, fades out.
    ENotificationFadeOption_FadeInPulse = 1,
    // Appears at once, waits for the dismiss interval, fades out.
    ENotificationFadeOption_FadeOutOnly = 2,
    // Appears at once, waits for the dismiss interval, vanishes at once.
    ENotificationFadeOption_NoFade = 3
};

} // namespace UiBase
} // namespace Kvl
