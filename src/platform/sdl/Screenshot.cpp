/*
 * Reads the pixels back from OpenGL, repacks them on the CPU and encodes them as a PNG. The GL
 * context must be current on the calling thread. The body of stb_image_write is compiled here, so
 * no other source file may define its implementation macro.
 */
#include "platform/sdl/Screenshot.h"

#include "platform/render/Gl.h"

#include <cstdint>
#include <system_error>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels";
        return false;
    }
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    std::vector<uint8_t> rgba(w * h * 4);
    // Errors left by earlier GL calls are drained first, so the check after the read sees only its
    // own.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Rows come without padding, as the offsets below assume; the setting stays in the context.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "glReadPixels failed (GL error " + std::to_string(e) + ")";
        return false;
    }
    // GL's first row is the bottom one; a PNG starts at the top.
    std::vector<uint8_t> rgb(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        // With h = 3, output row 0 takes GL row 2 and row 2 takes row 0.
        const uint8_t* src = rgba.data() + (h - 1 - y) * w * 4;
        uint8_t* dst = rgb.data() + y * w * 3;
        for (size_t x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows when the write fails.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
