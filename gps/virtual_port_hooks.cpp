#include "gps/virtual_port_hooks.h"

// Exit switches the radio off again only when Start GPS or a search switched it on.
int radioSwitchedOn = 0;
