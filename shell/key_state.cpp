/*
 * One function supplies both the start values and the reset, so they cannot drift apart.
 */
#include "shell/key_state.h"

namespace {

constexpr KeyState InitialKeyState() {
    KeyState k{};
    k.panStep = 1;
    k.panRequest = PAN_NONE;
    k.zoomRequest = ZOOM_NONE;
    k.CompassMode = 1;
    return k;
}

}  // namespace

KeyState keyState = InitialKeyState();

void ResetKeyState() { keyState = InitialKeyState(); }
