// The graphics driver the render window's GL context runs on, kept for the life of the process.
#pragma once

// Once a GL context exists: the GL vendor library and the driver it loaded stay mapped until the
// process has ended. At exit the GL library's own destructor unloads them while the context is
// still current and the driver's threads may still be running (a loaded machine leaves them
// mid-work): a thread then jumps into code that is gone. The engine and its window live until the
// process ends, and so must they. Returns how many libraries were kept.
int keepGraphicsDriverLoaded();
