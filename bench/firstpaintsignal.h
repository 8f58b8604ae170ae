#pragma once

// Bench builds only. The start-up driver passes a pipe in ZODDLE_FIRST_PAINT_FD; once the
// program's first frame is known to have reached the display server (the X server or the Wayland
// compositor), it writes the monotonic clock there, and the CPU time the process has used.
// Without the variable this does nothing.
namespace bench {

// Notes the CPU time used until now, by the process and by the calling thread, as the end of the
// start-up phase NAME (one word); the notes go into the pipe with the first paint, which ends the
// last phase, "painted". Called from the main thread only.
void markStartupPhase(const char* name);

void signalFirstPaint();

} // namespace bench
