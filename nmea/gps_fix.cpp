/*
 * Clears the fix record, whole or by sentence group, and gives atomic access to the two fields
 * that threads share. Each group is wiped by one memset over neighbouring fields, and the
 * static_asserts tie the byte counts to the layout: resizing a field within a group stops the
 * build until the counts agree.
 */
#include "nmea/gps_fix.h"

#include <atomic>
#include <cstddef>
#include <cstring>

// The groups are cleared as contiguous byte ranges of the record, so their layout must hold.
static_assert(offsetof(GpsFix, courseDegrees) + sizeof(GpsFix::courseDegrees) -
                  offsetof(GpsFix, utcTime) == 56, "RMC group");
static_assert(offsetof(GpsFix, geoidUnit) + 1 - offsetof(GpsFix, ggaQuality) == 26, "GGA group");
static_assert(offsetof(GpsFix, fixMode) + 1 - offsetof(GpsFix, hdop) == 25, "GSA group");
// 3 bytes of count plus 12 entries of 21 bytes make 255.
static_assert(offsetof(GpsFix, satellites) + sizeof(GpsFix::satellites) -
                  offsetof(GpsFix, satellitesInView) == 255, "GSV group");

namespace {

// Zeroes `bytes` bytes of the record from the field at `offset`.
void ClearRange(GpsFix *fix, size_t offset, size_t bytes) {
    std::memset(reinterpret_cast<unsigned char *>(fix) + offset, 0, bytes);
}

}  // namespace

void ResetFix(GpsFix *fix) {
    std::memset(fix, 0, sizeof *fix);
    fix->localTime = 0;
    fix->rmcSyncPending = 1;
}

void ClearRmcGroup(GpsFix *fix) { ClearRange(fix, offsetof(GpsFix, utcTime), 56); }
void ClearGgaGroup(GpsFix *fix) { ClearRange(fix, offsetof(GpsFix, ggaQuality), 26); }
void ClearGsaGroup(GpsFix *fix) { ClearRange(fix, offsetof(GpsFix, hdop), 25); }
void ClearGsvGroup(GpsFix *fix) { ClearRange(fix, offsetof(GpsFix, satellitesInView), 255); }

// Wipes 56 + 26 + 25 + 255 = 362 bytes; header is left alone too.
void ClearFixGroups(GpsFix *fix) {
    ClearRmcGroup(fix);
    ClearGgaGroup(fix);
    ClearGsaGroup(fix);
    ClearGsvGroup(fix);
}

void ArmRmcSync(GpsFix *fix) { std::atomic_ref<int32_t>(fix->rmcSyncPending).store(1); }

// atomic_ref is made on a non-const object here, hence the cast; the load writes nothing.
int32_t RmcSyncPending(const GpsFix *fix) {
    return std::atomic_ref<int32_t>(const_cast<GpsFix *>(fix)->rmcSyncPending).load();
}

uint64_t LocalTime(const GpsFix *fix) {
    return std::atomic_ref<uint64_t>(const_cast<GpsFix *>(fix)->localTime).load();
}

void SetLocalTime(GpsFix *fix, uint64_t value) {
    std::atomic_ref<uint64_t>(fix->localTime).store(value);
}

// One atomic read-and-add, so a SetLocalTime from another thread cannot be lost between the read
// and the write.
void AdvanceLocalTime(GpsFix *fix, uint64_t ticks) {
    std::atomic_ref<uint64_t>(fix->localTime).fetch_add(ticks);
}
