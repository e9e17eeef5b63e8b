#include "GraphicsDriver.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// The GL vendor library (glvnd's front end for Mesa) and Mesa's DRI drivers.
bool isDriver(const char* path)
{
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    return std::strncmp(name, "libGLX_", 7) == 0 || std::strstr(name, "_dri.so") != nullptr;
}
}

int keepGraphicsDriverLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && isDriver(info->dlpi_name))
                static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
            return 0;
        },
        &drivers);
    int kept = 0;
    for (const std::string& path : drivers) {
        // Opening a loaded library again with RTLD_NODELETE marks it never to be unloaded; the
        // handle is never closed.
        if (dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            ++kept;
    }
    return kept;
}
