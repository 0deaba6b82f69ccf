// Platform-internal: the built-in receiver that plays an NMEA log.
#pragma once
#include <string>
#include <vector>

// Splits a log into the bursts a receiver sends once a second. A burst starts at each RMC
// sentence and runs up to the next one; sentences before the first RMC make a burst of their own.
// A log without RMC starts a burst at each GGA, a log with neither sends one sentence a second.
// Only sentence lines ('$' or '!') are kept, each ended with CR LF; comment and header lines,
// blank lines and a line cut off at the end of the file are dropped.
std::vector<std::string> PlatformSplitNmeaBursts(const std::string &log);

// Replay logs larger than this are refused.
inline constexpr size_t kReplayFileLimit = 64u * 1024u * 1024u;
