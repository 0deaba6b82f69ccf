// The handheld's shell and controls: soft-key menu bars, menus, dialogs, controls, list views,
// image lists, message boxes and the tap-and-hold gesture. platform/win.h includes this.
#pragma once
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gesture.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/listview.h"
#include "platform/ui/menu.h"
#include "platform/ui/menubar.h"
#include "platform/ui/msgbox.h"
