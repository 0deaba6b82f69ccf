// Receiver commands for "script" ports: `nmea TEXT` pushes the text (C escapes such as \r \n
// \x00 decoded) and `feed FILE` the bytes of a file, both to every script port that is open,
// as a receiver on that port would send them. Bytes for a port nobody has open are dropped.
// `hangup` takes the receiver away from every open script port, as a pulled cable would; the
// port opens again at once, or with `hangup MS` only once the clock has moved MS milliseconds
// (a receiver out of range, or replugged, for that long).
//
//   nmea $GPRMC,153045.00,A,4807.0380,N,01131.0000,E,12.5,54.7,190107,,*3B\r\n
//   feed captures/drive.nmea
//   hangup
//   hangup 30000
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/internal/serial_script.h"
#include "tools/script/script_registry.h"

namespace {

bool RunNmea(const std::vector<std::string> &, std::string &error) {
    const std::string &text = ScriptRawArguments();
    if (text.empty()) {
        error = "nmea needs the text to send";
        return false;
    }
    std::string bytes;
    if (!ScriptDecodeEscapes(text, bytes, error)) return false;
    PlatformScriptPortPush(-1, bytes.data(), bytes.size());
    return true;
}

bool RunFeed(const std::vector<std::string> &args, std::string &error) {
    if (args.size() != 1) {
        error = "feed needs one file name";
        return false;
    }
    const std::string path = ScriptInputPath(args[0]);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PlatformScriptPortPush(-1, bytes.data(), bytes.size());
    return true;
}

bool RunHangUp(const std::vector<std::string> &args, std::string &error) {
    int awayMs = 0;
    if (args.size() > 1 || (args.size() == 1 && (!ScriptParseInt(args[0], awayMs) || awayMs < 0))) {
        error = "hangup takes at most one number: the milliseconds the receiver stays away";
        return false;
    }
    PlatformScriptPortHangUp(-1, static_cast<uint64_t>(awayMs));
    return true;
}

ScriptCommandRegistration nmeaCommand("nmea", RunNmea);
ScriptCommandRegistration feedCommand("feed", RunFeed);
ScriptCommandRegistration hangUpCommand("hangup", RunHangUp);

}  // namespace
