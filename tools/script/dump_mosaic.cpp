// dump section "mosaic": following a tileset (rebuilds asked for, swapped in, pending, held back)
// and the bitmaps alive with their pixel bytes, so a drive can show its memory stays flat; and
// the command `mosaichold 1|0`, which holds finished rebuilds back on their worker or lets them go.
#include <cstdint>

#include "mapview/tileset_follow.h"
#include "platform/internal/gdi_internal.h"
#include "tools/script/json_writer.h"
#include "tools/script/script_registry.h"

namespace {

void WriteMosaic(JsonWriter &out) {
    const TilesetFollowCounts c = TilesetFollowStatus();
    int bitmaps = 0;
    uint64_t bytes = 0;
    GdiBitmapCensus(&bitmaps, &bytes);
    out.BeginObject();
    out.Member("requests", c.requests);
    out.Member("rebuilds", c.rebuilds);
    out.Member("pending", c.pending);
    out.Member("held", c.held);
    out.Member("bitmaps", bitmaps);
    out.Member("bitmapBytes", static_cast<int64_t>(bytes));
    out.EndObject();
}

bool RunMosaicHold(const std::vector<std::string> &args, std::string &error) {
    if (args.size() != 1 || (args[0] != "0" && args[0] != "1")) {
        error = "mosaichold takes 1 (hold rebuilds back) or 0 (let them go)";
        return false;
    }
    HoldTilesetRebuilds(args[0] == "1");
    return true;
}

DumpSectionRegistration mosaicSection("mosaic", WriteMosaic);
ScriptCommandRegistration mosaicHoldCommand("mosaichold", RunMosaicHold);

}  // namespace
