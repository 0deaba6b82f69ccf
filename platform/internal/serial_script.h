// Platform-internal: the "script" serial ports fed by the script runner (not for program code).
//
// A port is a script port when the profile maps COMn to "script", or when a Bluetooth virtual port
// registered on index n reaches a simulated device whose stream is "script". Bytes pushed while
// no handle of that port is open are dropped, as a receiver's bytes are when nobody listens.
#pragma once
#include <cstddef>
#include <cstdint>

// Appends bytes for COMn (comIndex 0..9). comIndex -1 pushes to every script port that is open
// at the moment. Wakes a reader waiting in WaitCommEvent (through its SettlePoint).
void PlatformScriptPortPush(int comIndex, const void *bytes, size_t n);
// True when every byte pushed to the script ports has been read (or purged).
bool PlatformScriptPortsDrained();
// The receiver on COMn (or every open script port with -1) goes away: the open handles answer
// ERROR_DEVICE_REMOVED from then on, as a pulled USB receiver would. A new CreateFileW on the port
// gets a working port again, at once, or with `awayMs` only once the platform clock has moved
// that far: until then the open fails as it does for a tty that is gone (ERROR_FILE_NOT_FOUND;
// ERROR_DEVICE_NOT_CONNECTED through a Bluetooth virtual port). With -1 every script port's
// receiver stays away.
void PlatformScriptPortHangUp(int comIndex, uint64_t awayMs = 0);
// 0 when the receiver of script port COMn can be opened now, else the error its open fails with.
unsigned long PlatformScriptPortAwayError(int comIndex, bool bluetooth);
// The lowest COM index with an open script-port handle, or -1.
int PlatformScriptPortOpenIndex();

// What the open ports other than script ports (a tty, a pty, gpsd) have received, summed: for the
// runner's `await input`, which lines the kernel's time of such a port up with the script's.
struct PlatformPortInput {
    int ports = 0;          // how many are open
    uint64_t received = 0;  // bytes their devices delivered since they opened
    size_t queued = 0;      // bytes the program has not read yet
    int vanished = 0;       // how many lost their device
};
PlatformPortInput PlatformDevicePortInput();
