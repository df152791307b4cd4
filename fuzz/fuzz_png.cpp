// libFuzzer target for the PNG decoder: any bytes must give a picture or a reason, never a
// crash, a leak or a read out of bounds. A decoded picture is encoded and read back, which
// must give exactly the same pixels (premultiplied values survive the straight-alpha file).

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const engine::DecodedImage decoded = engine::decodePng(std::span<const uint8_t>(data, size));
    if (!decoded) {
        if (decoded.error.empty()) __builtin_trap();  // a failure must say why
        return 0;
    }
    // Small pictures only: re-encoding a large one costs the fuzzer more than it finds.
    constexpr int kMaxRoundTripPixels = 256 * 256;
    const engine::Image& image = *decoded.image;
    if (image.width() * image.height() > kMaxRoundTripPixels) return 0;
    const engine::EncodedPng encoded = engine::encodePng(image);
    if (!encoded) __builtin_trap();
    const engine::DecodedImage again = engine::decodePng(encoded.bytes);
    if (!again || !(*again.image == image)) __builtin_trap();
    return 0;
}
