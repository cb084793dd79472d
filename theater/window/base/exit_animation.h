#pragma once

// The window's fade-out at the end of its closing sequence: its opacity stepped down every
// 20 ms on the program clock (a fake clock in tests) over the exit animation's duration.
// Blocks the calling thread for the duration; window thread.

#include <cstdint>
#include <functional>

inline constexpr int kExitAnimFrameMs = 20;
// The current deck fades out over this while the window fades, whatever the window's duration.
inline constexpr int kExitAudioFadeMs = 800;

// The opacity after elapsedMs of a fade of durationMs: 255 - round((elapsed x 255 + 2550) /
// duration), kept to 0..255 (0 for a duration of 0 or less).
int ExitAnimAlpha(std::int64_t elapsedMs, int durationMs);

// Every 20 ms until durationMs + 3 ms have passed, hands setAlpha the opacity of that moment;
// once setAlpha answers false (the window takes no opacity) no further step is handed, and the
// time still runs out. Answers how many opacities setAlpha took.
int RunExitAnimation(int durationMs, const std::function<bool(int)>& setAlpha);
