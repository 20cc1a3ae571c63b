#pragma once
// A PNG of what the window shows: the bound framebuffer read with glReadPixels, its rows turned so the
// top comes first, written with stb_image_write (RGB, no alpha: the screen has none).

#include <filesystem>
#include <string>

// False with `error` set when the pixels cannot be read or the file cannot be written.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);
