#pragma once

// What the remote-control plug-in tells the remote software and how it turns the remote's keys
// into the theater's "Zorvane-Message" command codes. Constant tables only; any thread.

namespace remote_plugin {

// The key groups the plug-in asks the remote software for.
inline constexpr unsigned kWantedKeyGroups = 0x20D1;

// Key states as the remote software reports them.
inline constexpr int kKeyPressed = 1;
inline constexpr int kKeyRepeating = 2;

// The command code for a key of the remote in that state, 0 when the key is not taken (a key
// without a command, a state other than pressed or repeating; only the volume and skip keys
// repeat).
int CommandForKey(int keyCode, int state);

// The programmable functions listed to the remote software: 36 names, each a group, a bar and
// a description, or a plain description. Only the low 16 bits of `index` count; null from 36 on.
// Programmable keys are never taken, so the names have no effect.
const char* ProgrammableFunctionName(unsigned index);

}  // namespace remote_plugin
