// The whole handheld-style interface, as the program sees it.
#pragma once
#include "platform/types.h"
#if __has_include("platform/kernel.h")
#include "platform/kernel.h"
#endif
#if __has_include("platform/window.h")
#include "platform/window.h"
#endif
#if __has_include("platform/thread.h")
#include "platform/thread.h"
#endif
#if __has_include("platform/clock.h")
#include "platform/clock.h"
#endif
#if __has_include("platform/gdi.h")
#include "platform/gdi.h"
#endif
#if __has_include("platform/text.h")
#include "platform/text.h"
#endif
#if __has_include("platform/files.h")
#include "platform/files.h"
#endif
#if __has_include("platform/strings.h")
#include "platform/strings.h"
#endif
#if __has_include("platform/timefmt.h")
#include "platform/timefmt.h"
#endif
#if __has_include("platform/serial.h")
#include "platform/serial.h"
#endif
#if __has_include("platform/bluetooth.h")
#include "platform/bluetooth.h"
#endif
#if __has_include("platform/image.h")
#include "platform/image.h"
#endif
#if __has_include("platform/sound.h")
#include "platform/sound.h"
#endif
#if __has_include("platform/power.h")
#include "platform/power.h"
#endif
#if __has_include("platform/ui/ui.h")
#include "platform/ui/ui.h"
#endif
