// A pointer of the tests' own on a wlroots compositor's seat, through its virtual-pointer protocol:
// what a real mouse sends, relative motion included, which is what a locked pointer passes on (the
// compositor's own "cursor move" only places the cursor). Each argument is one command; with none,
// each line of standard input is one, answered with a line "ok" (or "error") once the compositor
// has it, so that one pointer serves a whole test as one mouse would:
//   move DX DY              relative motion, then a frame
//   to X Y WIDTH HEIGHT     to X,Y of a layout WIDTH x HEIGHT (absolute motion), then a frame
//   down|up [BUTTON]        a button (left, right or middle; left when none) down or up, then a frame
//   sleep MS                waits
// Every command has reached the compositor before the next starts, and all have when it exits.
// Exit status: 0 done, 1 no compositor or no such protocol there, 2 a command it does not know.
#include "virtual-pointer-v1-client.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {
// Linux input event codes (linux/input-event-codes.h).
const unsigned int BTN_LEFT_CODE = 0x110, BTN_RIGHT_CODE = 0x111, BTN_MIDDLE_CODE = 0x112;

zwlr_virtual_pointer_manager_v1* gManager = nullptr;

void announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        gManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {announced, withdrawn};

uint32_t milliseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool buttonCode(const std::string& name, unsigned int& code)
{
    if (name.empty() || name == "left")
        code = BTN_LEFT_CODE;
    else if (name == "right")
        code = BTN_RIGHT_CODE;
    else if (name == "middle")
        code = BTN_MIDDLE_CODE;
    else
        return false;
    return true;
}

// Sends one command; false if it cannot be read.
bool send(zwlr_virtual_pointer_v1* pointer, const std::string& command)
{
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    if (verb == "move") {
        double dx = 0, dy = 0;
        if (!(words >> dx >> dy))
            return false;
        zwlr_virtual_pointer_v1_motion(pointer, milliseconds(), wl_fixed_from_double(dx), wl_fixed_from_double(dy));
    } else if (verb == "to") {
        unsigned int x = 0, y = 0, width = 0, height = 0;
        if (!(words >> x >> y >> width >> height) || width == 0 || height == 0)
            return false;
        zwlr_virtual_pointer_v1_motion_absolute(pointer, milliseconds(), x, y, width, height);
    } else if (verb == "down" || verb == "up") {
        std::string name;
        words >> name;
        unsigned int code = 0;
        if (!buttonCode(name, code))
            return false;
        zwlr_virtual_pointer_v1_button(pointer, milliseconds(), code,
                                       verb == "down" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                      : WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (verb == "sleep") {
        int ms = 0;
        if (!(words >> ms) || ms < 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    } else {
        return false;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    return true;
}
}

int main(int argc, char** argv)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland compositor (WAYLAND_DISPLAY)\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    int status = 0;
    if (!gManager) {
        std::fprintf(stderr, "virtual_pointer: the compositor has no %s\n", zwlr_virtual_pointer_manager_v1_interface.name);
        status = 1;
    } else {
        // On the compositor's own seat.
        zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(gManager, nullptr);
        // Each command handled by the compositor before the next.
        const auto run = [&](const std::string& command) {
            if (!send(pointer, command)) {
                std::fprintf(stderr, "virtual_pointer: cannot read '%s'\n", command.c_str());
                status = 2;
            }
            if (wl_display_roundtrip(display) < 0)
                status = 1;
        };
        if (argc > 1) {
            for (int i = 1; i < argc && status == 0; ++i)
                run(argv[i]);
        } else {
            for (std::string line; status != 1 && std::getline(std::cin, line);) {
                status = 0;
                run(line);
                std::printf("%s\n", status == 0 ? "ok" : "error");
                std::fflush(stdout);
            }
        }
        zwlr_virtual_pointer_v1_destroy(pointer);
        zwlr_virtual_pointer_manager_v1_destroy(gManager);
        wl_display_roundtrip(display);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
