// What the device profile says about the link to the receiver.
#pragma once

// [link] reconnect: 1 when a receiver that drops out is opened again instead of stopping the GPS.
int GetLinkReconnectSetting();
