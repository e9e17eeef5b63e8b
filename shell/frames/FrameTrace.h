// When each frame was drawn and shown and when its poll first saw each change of the input, for the
// latency benchmark. Written only when BARRELS_FRAME_TRACE names a file; otherwise every call returns
// at once. Times are the steady clock's nanoseconds (CLOCK_MONOTONIC), as another process reads them.
//   input <ns> key <OIS key code> down|up
//   input <ns> button <OIS button id> down|up
//   input <ns> motion <dx> <dy>
//   frame <drawing started ns> <shown ns> <processor time of the drawing thread, ns>
//   view <ns> <yaw degrees> <pitch degrees>
// A view line follows each poll: where the camera looks once that poll's input moved it. Yaw turns
// about the world's up axis (positive to the left, 0 along -z, within ±180), pitch about the camera's
// own x axis (positive up).
// The processor time tells the frame's own work from the waits a busy machine imposes on it.
#pragma once

namespace FrameTrace {

bool enabled();
long long now();
void key(int code, bool down);
void button(int id, bool down);
void motion(int dx, int dy);
void frame(long long drawn, long long shown);
void view(double yawDegrees, double pitchDegrees);

} // namespace FrameTrace
