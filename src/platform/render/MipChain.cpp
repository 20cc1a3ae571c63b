/*
 * Makes the next smaller mip level of an RGBA8 image by averaging 2 x 2 blocks; feeding it its own
 * result gives the level after. `out` is resized before `pixels` is read, so the two must not
 * share storage.
 */
#include "platform/render/MipChain.h"

#include <algorithm>

namespace qs::render {

void HalveRgba(std::span<const uint8_t> pixels, int width, int height, std::vector<uint8_t>& out,
               int& outWidth, int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    out.resize(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
    const auto at = [&](int x, int y, int channel) -> unsigned {
        return pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                      static_cast<size_t>(channel)];
    };
    uint8_t* o = out.data();
    for (int y = 0; y < outHeight; ++y) {
        // Width 1 reads column 0 twice; width 5 gives 2 pixels from columns 0 to 3.
        const int y0 = std::min(2 * y, height - 1);
        const int y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = std::min(2 * x, width - 1);
            const int x1 = std::min(2 * x + 1, width - 1);
            // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1.
            for (int c = 0; c < 4; ++c)
                *o++ = static_cast<uint8_t>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
}

} // namespace qs::render
