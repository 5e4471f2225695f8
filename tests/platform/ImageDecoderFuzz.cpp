/*
 * Feeds arbitrary bytes to the decoder and reads a decoded picture's last pixel, so a short buffer
 * shows.
 */
#include "ImageDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageArgb img;
    if (DecodeImageArgb(data, size, img)) {
        volatile uint32_t sink = img.pixels.empty() ? 0 : img.pixels.back();
        (void)sink;
    }
    return 0;
}
