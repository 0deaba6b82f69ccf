#include "nmea/gsv_assembly.h"

#include <cstring>

#include "nmea/text_copy.h"

GsvAssembly gsvAssembly = {0, 0, 0, 0};

void SortSatellitesByPrn(SatelliteEntry *entries, int count) {
    if (count > GPS_SATELLITE_SLOTS) count = GPS_SATELLITE_SLOTS;
    // Each PRN is read once; its number moves with its entry.
    int prn[GPS_SATELLITE_SLOTS];
    for (int i = 0; i < count; ++i) prn[i] = FieldToInt(entries[i].prn);
    for (int i = 0; i < count; ++i) {
        for (int j = i; j < count; ++j) {
            if (prn[i] > prn[j]) {
                SatelliteEntry swap = entries[i];
                entries[i] = entries[j];
                entries[j] = swap;
                int key = prn[i];
                prn[i] = prn[j];
                prn[j] = key;
            }
        }
    }
}

namespace {

void ClearTable(GsvTable *table) {
    std::memset(table->satellitesInView, 0, sizeof GpsFix::satellitesInView);
    std::memset(table->satellites, 0, sizeof GpsFix::satellites);
}

}  // namespace

bool AssembleGsv(GsvTable table, GsvAssembly *assembly, NmeaFieldCursor *fields) {
    GsvAssembly &state = *assembly;
    const char *start;
    size_t length;

    const bool cleared = state.nextSlot == 0;
    if (cleared) ClearTable(&table);

    // Field 1: the cycle's message count. A different count abandons the cycle in progress,
    // and this sentence with it.
    if (!NextField(fields, &start, &length)) return false;
    char count = FirstChar(start, length);
    if (state.expectedCount == 0) state.expectedCount = count;
    if (count != state.expectedCount) {
        state = GsvAssembly{0, 0, 0, 0};
        ClearTable(&table);
        return false;
    }

    // Field 2: this message's number places its groups in the table.
    if (!NextField(fields, &start, &length)) return false;
    char number = FirstChar(start, length);
    if (number == '1') {
        if (!cleared) ClearTable(&table);  // nothing was stored since the clear above
        state.inViewStored = 0;
        state.nextSlot = 0;
    } else {
        state.nextSlot = (number - '0' - 1) * 4;
    }
    state.currentMessage = number;

    // Field 3: satellites in view, taken once per cycle.
    if (!NextField(fields, &start, &length)) return false;
    if (state.inViewStored == 0) {
        CopyText(table.satellitesInView, sizeof GpsFix::satellitesInView, start, length);
        state.inViewStored = 1;
    }

    // The satellite groups. A message number outside 1..3 (or a fourth message) addresses slots
    // the table does not have; those groups are read but not stored.
    const int inView = FieldToInt(table.satellitesInView);  // no group below changes it
    int member = 0;
    while (NextField(fields, &start, &length)) {
        int slot = state.nextSlot;
        SatelliteEntry *entry =
            (slot >= 0 && slot < GPS_SATELLITE_SLOTS) ? &table.satellites[slot] : nullptr;
        switch (member) {
        case 0: if (entry) CopyText(entry->prn, start, length); break;
        case 1: if (entry) CopyText(entry->elevation, start, length); break;
        case 2: if (entry) CopyText(entry->azimuth, start, length); break;
        case 3: if (entry) CopyText(entry->snr, start, length); break;
        }
        if (member < 3) {
            ++member;
            continue;
        }
        member = 0;
        ++state.nextSlot;
        if (state.nextSlot == inView) {
            SortSatellitesByPrn(table.satellites, inView);
            state = GsvAssembly{0, 0, 0, 0};
            // The cycle is complete: a trailing field (a signal id of newer receivers) is no
            // satellite and must not land in the sorted table's first entry.
            return true;
        }
    }
    return false;
}

void ParseGsvFields(GpsFix *fix, NmeaFieldCursor *fields) {
    AssembleGsv(GsvTable{fix->satellitesInView, fix->satellites}, &gsvAssembly, fields);
}
