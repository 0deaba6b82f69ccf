// Platform-internal: which COM port is what, when the device profile names no [ports].
//
// The look-up maps what is attached when the program starts:
//   COM1        gpsd at [lookup] gpsd (127.0.0.1:2947) when it greets within 200 ms
//   COM2..COM9  each DEV/serial/by-id/* (stable names), else each DEV/ttyACM* and DEV/ttyUSB*,
//               then each bound DEV/rfcomm*, in that order (DEV: [lookup] dev, /dev)
//   COM0        stays free for a Bluetooth virtual port
// The real program runs it on a thread beside start-up; the test backend (virtual clock) runs it
// at once, and only where the profile's [lookup] points (a test's own tree and stand-in).
#pragma once
#include <cstdio>
#include <string>

// The sources the rule gives for a device folder and a gpsd address ("" for either: not
// searched). ports[n] is COMn's source as a [ports] value would write it ("" for none).
void PlatformLookUpPorts(const std::string &dev, const std::string &gpsd, std::string ports[10]);
// True when gpsd at HOST:PORT accepts a connection and sends its greeting within timeoutMs (real
// milliseconds); else false with the reason ("connection refused") in *why.
bool PlatformProbeGpsd(const std::string &hostPort, int timeoutMs, std::string *why);

// Starts the look-up for the profile in force (PlatformStart calls it; nothing when the profile
// maps the ports).
void PlatformStartPortLookup();
// COMn's source: the profile's [ports] entry, else what the look-up found (waiting for it).
std::string PlatformPortSource(int index);
// True when the ports come from the look-up rather than the profile.
bool PlatformPortsLookedUp();
// Forgets the look-up's result so the next use runs it again (tests, after changing the profile).
void PlatformResetPortLookup();

// Why a tty could not be opened: the system's reason, and for a refusal the group that may open it.
std::string PlatformTtyOpenReason(const std::string &path, int error);
// "COM5 = /dev/ttyUSB0" / "COM1 = gpsd 127.0.0.1:2947": a port and its source, as causes name it.
std::string PlatformPortLabel(int index, const std::string &source);

// `satrova --ports`: one line per COM port with its source and whether it answers. Returns 0.
int PlatformPrintPorts(FILE *out);
