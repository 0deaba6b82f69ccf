/*
 * Reads the serial link through linkState's pointers: a null flag pointer reads as 0, and a null
 * fix falls back to a static record, so LinkFix never returns null.
 */
#include "nmea/link_state.h"

LinkState linkState = {nullptr, nullptr, nullptr, nullptr};

namespace {
// The fix shown while no link is there.
GpsFix noLinkFix;
}  // namespace

int LinkRunning() { return linkState.running ? linkState.running->load() : 0; }

int LinkValidFix() { return linkState.validFix ? linkState.validFix->load() : 0; }

int LinkReconnecting() { return linkState.reconnecting ? linkState.reconnecting->load() : 0; }

GpsFix *LinkFix() { return linkState.fix ? linkState.fix : &noLinkFix; }

const GpsFix &DisplayFix() { return *LinkFix(); }
