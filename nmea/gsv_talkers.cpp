/*
 * Shows the satellites of several talkers in the record's one GSV table. Each sentence first puts
 * GP's own table back in the record, then advances its talker's cycle, and finally merges the
 * current cycles over the record again. That order matters because GP's cycle is built in the
 * record itself across sentences and must not continue on merged entries. Rounds, counted from
 * completed cycles rather than a clock, decide which talkers are still shown.
 */
#include "nmea/gsv_talkers.h"

#include <cstddef>
#include <cstring>


namespace {

// Relies on satellitesInView and satellites being adjacent in GpsFix: 3 + 12 * 21 = 255 bytes, all
// char, so without padding.
unsigned char *Group(GpsFix *fix) {
    return reinterpret_cast<unsigned char *>(fix) + offsetof(GpsFix, satellitesInView);
}

bool IsGp(const char *talker) { return talker[0] == 'G' && talker[1] == 'P'; }

TalkerCycle *FindCycle(TalkerGsv &talkers, const char *talker) {
    for (int i = 0; i < talkers.otherCount; ++i)
        if (std::memcmp(talkers.others[i].talker, talker, 2) == 0) return &talkers.others[i];
    // With every slot taken, a new talker gets no cycle and its sentence is not assembled.
    if (talkers.otherCount == PLATFORM_NMEA_TALKERS_MAX) return nullptr;
    TalkerCycle *cycle = &talkers.others[talkers.otherCount++];
    std::memset(cycle, 0, sizeof *cycle);
    std::memcpy(cycle->talker, talker, 2);
    return cycle;
}

// A complete cycle: a talker completing twice in one round starts the next.
void NoteCompletion(TalkerGsv &talkers, int *talkerRound) {
    // With round 3 current, a talker already marked 3 that completes again opens round 4; one
    // marked 2 just joins round 3.
    if (*talkerRound == talkers.round) ++talkers.round;
    *talkerRound = talkers.round;
}

bool Current(const TalkerGsv &talkers, const TalkerCycle &cycle) {
    // In round 5, cycles from rounds 4 and 5 count. The test for 0 is needed in round 1, where
    // "none" would otherwise pass as the round before.
    return cycle.round > 0 && cycle.round >= talkers.round - 1;
}

bool HasText(const SatelliteEntry &e) {
    return e.prn[0] != 0 || e.elevation[0] != 0 || e.azimuth[0] != 0 || e.snr[0] != 0;
}

// The record holds GP's own table again.
void TakeBackGpTable(TalkerGsv &talkers, GpsFix *fix) {
    if (!talkers.merged) return;
    // An unchanged merge is replaced by GP's saved table. Any difference means the record was
    // written from outside, so that content stays and the other talkers' cycles are dropped.
    if (std::memcmp(Group(fix), talkers.mergedGroup, GSV_GROUP_BYTES) == 0) {
        std::memcpy(Group(fix), talkers.gpGroup, GSV_GROUP_BYTES);
    } else {
        for (int i = 0; i < talkers.otherCount; ++i) talkers.others[i].round = 0;
    }
    talkers.merged = 0;
}

void MergeTables(TalkerGsv &talkers, GpsFix *fix) {
    const TalkerCycle *current[PLATFORM_NMEA_TALKERS_MAX];
    int currentCount = 0;
    for (int i = 0; i < talkers.otherCount; ++i) {
        if (!Current(talkers, talkers.others[i])) continue;
        // In completion order.
        int at = currentCount++;
        while (at > 0 && current[at - 1]->order > talkers.others[i].order) {
            current[at] = current[at - 1];
            --at;
        }
        current[at] = &talkers.others[i];
    }
    if (currentCount == 0) return;

    std::memcpy(talkers.gpGroup, Group(fix), GSV_GROUP_BYTES);
    SatelliteEntry table[GPS_SATELLITE_SLOTS];
    int used = 0;
    int inView = FieldToInt(fix->satellitesInView);
    for (const SatelliteEntry &e : fix->satellites)
        if (HasText(e) && used < GPS_SATELLITE_SLOTS) table[used++] = e;
    for (int c = 0; c < currentCount; ++c) {
        inView += FieldToInt(current[c]->shownInView);
        for (const SatelliteEntry &e : current[c]->shown)
            if (HasText(e) && used < GPS_SATELLITE_SLOTS) table[used++] = e;
    }
    ClearGsvGroup(fix);
    std::memcpy(fix->satellites, table, sizeof(SatelliteEntry) * used);
    SortSatellitesByPrn(fix->satellites, used);
    // The field holds two digits and a NUL, so a sum of 104 shows as "99" and 7 as "07". The sum
    // may exceed the twelve entries stored.
    if (inView > 99) inView = 99;
    fix->satellitesInView[0] = static_cast<char>('0' + inView / 10);
    fix->satellitesInView[1] = static_cast<char>('0' + inView % 10);
    // Taken after the sort and the count, since the next sentence compares the record with it byte
    // for byte.
    std::memcpy(talkers.mergedGroup, Group(fix), GSV_GROUP_BYTES);
    talkers.merged = 1;
}

}  // namespace

void ResetTalkerGsv(TalkerGsv *state) {
    std::memset(state, 0, sizeof *state);
    state->round = 1;
}

void ParseTalkerGsvFields(TalkerGsv *state, GsvAssembly *gp, GpsFix *fix, const char *talker,
                          NmeaFieldCursor *fields) {
    TalkerGsv &talkers = *state;
    if (talkers.round == 0) talkers.round = 1;
    TakeBackGpTable(talkers, fix);
    if (IsGp(talker)) {
        if (AssembleGsv(GsvTable{fix->satellitesInView, fix->satellites}, gp, fields))
            NoteCompletion(talkers, &talkers.gpRound);
    } else if (TalkerCycle *cycle = FindCycle(talkers, talker)) {
        if (AssembleGsv(GsvTable{cycle->inView, cycle->satellites}, &cycle->assembly, fields)) {
            // The finished cycle is copied because the talker's next sentence clears the table it
            // was assembled in; the merge keeps showing this copy meanwhile.
            std::memcpy(cycle->shownInView, cycle->inView, sizeof cycle->inView);
            std::memcpy(cycle->shown, cycle->satellites, sizeof cycle->shown);
            NoteCompletion(talkers, &cycle->round);
            cycle->order = ++talkers.order;
        }
    }
    MergeTables(talkers, fix);
}
