// Platform-internal: one decoder per image format, each into a PlatformImage (platform/image.h).
// Every decoder checks the declared size against the limits before it allocates pixels and
// treats any inconsistency in the data as Invalid.
#pragma once
#include "platform/image.h"
#include "platform/internal/image.h"

PlatformImageResult PlatformDecodeBmp(const uint8_t *bytes, size_t size, PlatformImage *out);
PlatformImageResult PlatformDecodePng(const uint8_t *bytes, size_t size, PlatformImage *out);
PlatformImageResult PlatformDecodeJpeg(const uint8_t *bytes, size_t size, PlatformImage *out);
PlatformImageResult PlatformDecodeGif(const uint8_t *bytes, size_t size, PlatformImage *out);

// True when width x height passes the side and pixel limits.
bool PlatformImageSizeAllowed(int64_t width, int64_t height);
