/*
 * Appends one text line per event to the file named by BARRELS_FRAME_TRACE, opened once on the
 * first call of any function; without a file every function does nothing.
 */
#include "FrameTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
// Opened on first use; line-buffered, so a reader following the file sees each line as it is written.
std::FILE* traceFile()
{
    static std::FILE* file = [] {
        const char* path = std::getenv("BARRELS_FRAME_TRACE");
        // An unset or empty variable, or a file that cannot be opened, leaves tracing off for the
        // whole run.
        std::FILE* opened = path && *path ? std::fopen(path, "w") : nullptr;
        if (opened)
            std::setvbuf(opened, nullptr, _IOLBF, 0);
        return opened;
    }();
    return file;
}
}

namespace FrameTrace {

bool enabled()
{
    return traceFile() != nullptr;
}

long long now()
{
    // The same nanosecond scale as the steady clock's, so every line's times compare.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void key(int code, bool down)
{
    if (std::FILE* file = traceFile())
        std::fprintf(file, "input %lld key %d %s\n", now(), code, down ? "down" : "up");
}

void button(int id, bool down)
{
    if (std::FILE* file = traceFile())
        std::fprintf(file, "input %lld button %d %s\n", now(), id, down ? "down" : "up");
}

void motion(int dx, int dy)
{
    if (std::FILE* file = traceFile())
        std::fprintf(file, "input %lld motion %d %d\n", now(), dx, dy);
}

void frame(long long drawn, long long shown)
{
    if (std::FILE* file = traceFile()) {
        timespec used{};
        // Processor time of the calling thread only, so the count is the drawing thread's only
        // when frame is called from it.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        std::fprintf(file, "frame %lld %lld %lld\n", drawn, shown, used.tv_sec * 1000000000LL + used.tv_nsec);
    }
}

void view(double yawDegrees, double pitchDegrees)
{
    if (std::FILE* file = traceFile())
        std::fprintf(file, "view %lld %.4f %.4f\n", now(), yawDegrees, pitchDegrees);
}

} // namespace FrameTrace
