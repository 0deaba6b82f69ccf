// Platform-internal: the per-thread cause kept for TakeFailureCause (platform/failure_cause.h).
#pragma once
#include <string>

// Sets (replaces) the cause of this thread's last failure, UTF-8. "" forgets it.
void PlatformSetFailureCause(const std::string &cause);
void PlatformClearFailureCause();
// The cause as it stands, without taking it.
const std::string &PlatformFailureCause();
// The system's text for an errno value ("Permission denied").
std::string PlatformErrnoText(int error);
// Whether causes are shown: the profile's [messages] causes, else on for the real program and off
// under the test backend's virtual clock (so the test device shows the handheld's texts alone).
bool PlatformFailureCausesOn();
