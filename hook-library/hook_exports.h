/* The three functions that libZorvaneHook.so exports to the theater (C linkage); nothing else
 * is exported. The module serves the media-player interface of the desktop (MPRIS2) on the
 * session bus as "org.mpris.MediaPlayer2.zorvane", so that media keys pressed while another
 * program has the focus reach the theater: the desktop calls the player, and the module posts
 * the matching application command (WM_APPCOMMAND) to the theater's window.
 *
 * The module runs inside the theater's process only: it posts and receives window messages
 * through the process's own window layer (resolved from the program when the module is loaded;
 * a copy of its own would know none of the process's windows) and reads the now-playing
 * snapshot with the process's own record reader. Main thread only. */
#ifndef ZORVANE_HOOK_EXPORTS_H
#define ZORVANE_HOOK_EXPORTS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Serves the player for `window` (the theater's handle) and joins its now-playing snapshot as
 * a client. 1 when the module holds the bus name (also when it held it already), else 0 (no
 * session bus, no Qt application, or another program holds the name). */
int InstallHook(unsigned long long window);

/* Gives up the name and the snapshot. Safe at any time, also after the Qt application has
 * gone (the binding calls it at the end of the process): then only the module's memory goes. */
void RemoveHook(void);

/* Switches one application command on (enabled not 0) or off: next 11, previous 12, stop 13,
 * play/pause 14, play 46, pause 47 (the volume commands 8 to 10 are accepted and have no
 * player call). CanGoNext, CanGoPrevious and CanPlay follow 11, 12 and 46, CanPause follows 47
 * while a song plays; a call of a command that is off does nothing. Every command starts off.
 * Seeks need no switch: they go to the window as the seek message of
 * foundation/process/hook_seek.h while a song is in play. */
void ActivateHandler(int command, int enabled);

#ifdef __cplusplus
}
#endif

#endif
