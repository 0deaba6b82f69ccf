// One image file through SHLoadImageFile, as the map view loads it from My Documents.
#pragma once
#include <cstddef>
#include <cstdint>

void FuzzLoadImage(const char *name, const uint8_t *data, size_t size);
