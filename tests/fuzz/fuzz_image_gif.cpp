// SHLoadImageFile on a map image; the seeds are GIF files, so this target explores that decoder.
#include "tests/fuzz/support/fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzLoadImage("map.gif", data, size);
    return 0;
}
