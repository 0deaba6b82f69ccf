// Why the last failure happened, in the host's terms: a port's source and the system's reason
// ("COM5 = /dev/ttyUSB0: Permission denied — add yourself to the \"dialout\" group"), an image's
// reason ("not a PNG file"), a search's ("no Bluetooth adapter").
//
// Opening a COM port, SHLoadImageFile, the Bluetooth inquiry and CreateFileW keep the cause of
// their failure per thread, and forget an older one when they start. The program adds it as the
// last line of the message it shows for that failure.
#pragma once
#include "platform/types.h"

// Copies the cause of the last failing call on this thread into `text` (always terminated; ""
// when there is none, or when the device profile turns causes off), writes it to stderr as one
// line, and forgets it. Returns the characters copied.
DWORD TakeFailureCause(wchar_t *text, DWORD size);
