// The render system's "Video Mode" option as a size: "1024 x 768", at times with more after it.
#pragma once

#include <cstdio>
#include <string>

// False, leaving the size as it was, when the text gives no size a window can have.
inline bool videoModeSize(const std::string& mode, unsigned int& width, unsigned int& height)
{
    unsigned int w = 0, h = 0;
    if (std::sscanf(mode.c_str(), "%u x %u", &w, &h) != 2 || w == 0 || h == 0)
        return false;
    width = w;
    height = h;
    return true;
}
