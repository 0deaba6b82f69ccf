// SHLoadImageFile on a map image; the seeds are JPEG files, so this target explores that decoder.
#include "tests/fuzz/support/fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzLoadImage("map.jpg", data, size);
    return 0;
}
