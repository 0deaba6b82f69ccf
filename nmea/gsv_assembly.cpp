#include "nmea/gsv_assembly.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "shell/text_copy.h"

namespace {

// FieldToInt of a PRN field, with the shapes receivers send (one or two digits, or empty) read
// directly and anything else handed to FieldToInt.
int PrnValue(const char *prn) {
    const unsigned tens = static_cast<unsigned char>(prn[0]) - unsigned{'0'};
    const unsigned ones = static_cast<unsigned char>(prn[1]) - unsigned{'0'};
    if (tens < 10) {
        if (ones < 10 && prn[2] == 0) return static_cast<int>(tens * 10 + ones);
        if (prn[1] == 0) return static_cast<int>(tens);
    } else if (prn[0] == 0) {
        return 0;
    }
    return FieldToInt(prn);
}

// Whether no two of the keys are equal. A PRN is two characters at most, so -9 .. 99.
bool AllDistinct(const int *keys, int count) {
    uint64_t seen[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const int bit = keys[i] + 16;
        if (bit < 0 || bit >= 128) return false;  // cannot happen; the exchange pass copes
        const uint64_t mask = uint64_t{1} << (bit % 64);
        if (seen[bit / 64] & mask) return false;
        seen[bit / 64] |= mask;
    }
    return true;
}

}  // namespace

void SortSatellitesByPrn(SatelliteEntry *entries, int count) {
    if (count > GPS_SATELLITE_SLOTS) count = GPS_SATELLITE_SLOTS;
    if (count < 2) return;
    // The order is worked out on each entry's PRN (read once) and index, and the entries then
    // move once each.
    int prn[GPS_SATELLITE_SLOTS];
    int from[GPS_SATELLITE_SLOTS];
    prn[0] = PrnValue(entries[0].prn);
    from[0] = 0;
    bool ordered = true;
    for (int i = 1; i < count; ++i) {
        prn[i] = PrnValue(entries[i].prn);
        from[i] = i;
        ordered &= prn[i - 1] <= prn[i];
    }
    // Receivers mostly send their satellites in PRN order, and the exchange pass swaps nothing
    // on a list that never descends.
    if (ordered) return;
    bool moved = false;
    if (AllDistinct(prn, count)) {
        // Distinct keys have one ascending order whatever the method; insertion is quick on the
        // nearly ordered lists receivers send.
        for (int i = 1; i < count; ++i) {
            const int key = prn[i], index = from[i];
            int j = i;
            for (; j > 0 && prn[j - 1] > key; --j) {
                prn[j] = prn[j - 1];
                from[j] = from[j - 1];
            }
            prn[j] = key;
            from[j] = index;
            moved = moved || j != i;
        }
    } else {
        // Equal PRNs keep the order this exchange pass gives them.
        for (int i = 0; i < count; ++i) {
            for (int j = i; j < count; ++j) {
                if (prn[i] > prn[j]) {
                    std::swap(prn[i], prn[j]);
                    std::swap(from[i], from[j]);
                    moved = true;
                }
            }
        }
    }
    if (!moved) return;
    SatelliteEntry sorted[GPS_SATELLITE_SLOTS];
    for (int i = 0; i < count; ++i) sorted[i] = entries[from[i]];
    std::memcpy(entries, sorted, sizeof(SatelliteEntry) * static_cast<size_t>(count));
}

namespace {

void ClearTable(GsvTable *table) {
    std::memset(table->satellitesInView, 0, sizeof GpsFix::satellitesInView);
    std::memset(table->satellites, 0, sizeof GpsFix::satellites);
}

}  // namespace

bool AssembleGsv(GsvTable table, GsvAssembly *assembly, NmeaFieldCursor *sentence) {
    GsvAssembly &state = *assembly;
    // A copy of the caller's cursor that no text store below can alias, so it stays in registers.
    NmeaFieldCursor cursor = *sentence;
    NmeaFieldCursor *fields = &cursor;

    const bool cleared = state.nextSlot == 0;
    if (cleared) ClearTable(&table);

    // Field 1: the cycle's message count. A different count abandons the cycle in progress,
    // and this sentence with it.
    char count;
    if (!FirstCharOfNextField(fields, &count)) return false;
    if (state.expectedCount == 0) state.expectedCount = count;
    if (count != state.expectedCount) {
        state = GsvAssembly{0, 0, 0, 0};
        ClearTable(&table);
        return false;
    }

    // Field 2: this message's number places its groups in the table.
    char number;
    if (!FirstCharOfNextField(fields, &number)) return false;
    if (number == '1') {
        if (!cleared) ClearTable(&table);  // nothing was stored since the clear above
        state.inViewStored = 0;
        state.nextSlot = 0;
    } else {
        state.nextSlot = (number - '0' - 1) * 4;
    }
    state.currentMessage = number;

    // Field 3: satellites in view, taken once per cycle.
    if (state.inViewStored == 0) {
        if (!CutNextField(fields, table.satellitesInView, sizeof GpsFix::satellitesInView)) return false;
        state.inViewStored = 1;
    } else {
        const char *start;
        size_t length;
        if (!NextField(fields, &start, &length)) return false;
    }

    // The satellite groups. A message number outside 1..3 (or a fourth message) addresses slots
    // the table does not have; those groups are read into a spare entry, not stored.
    const int inView = FieldToInt(table.satellitesInView);  // no group below changes it
    // The slot is counted in a local: the text stores below could alias the state.
    for (int slot = state.nextSlot;; ) {
        SatelliteEntry spare;
        SatelliteEntry *entry =
            (slot >= 0 && slot < GPS_SATELLITE_SLOTS) ? &table.satellites[slot] : &spare;
        if (!CutNextField(fields, entry->prn) || !CutNextField(fields, entry->elevation) ||
            !CutNextField(fields, entry->azimuth) || !CutNextField(fields, entry->snr)) {
            state.nextSlot = slot;
            return false;
        }
        ++slot;
        if (slot == inView) {
            SortSatellitesByPrn(table.satellites, inView);
            state = GsvAssembly{0, 0, 0, 0};
            // The cycle is complete: a trailing field (a signal id of newer receivers) is no
            // satellite and must not land in the sorted table's first entry.
            return true;
        }
    }
}

void ParseGsvFields(GsvAssembly *state, GpsFix *fix, NmeaFieldCursor *fields) {
    AssembleGsv(GsvTable{fix->satellitesInView, fix->satellites}, state, fields);
}
