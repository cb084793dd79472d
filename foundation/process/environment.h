#pragma once

// The environment of the main program and the tray program: every folder and file name the
// system uses, the mode chosen on the command line, the fourteen registered window messages
// and the settings object. InitEnvironment computes them once, first thing at start, on the
// main thread; afterwards they are only read (from any thread). FreeGlobals undoes it at the
// end of the process.

#include "foundation/files/file_extensions.h"
#include "platform/win/win_types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TkxIniFile;

// Program folder and the files and folders below it.
extern QString gExeFileName;
extern QString gAppDir;
extern QString gMainExePath;
extern QString gTheaterExePath;
extern QString gQueriesDir;
extern QString gKeysDir;
extern QString gKeyShortcutsDir;
extern QString gHelpDir;
extern QString gLanguagesIniFile;
extern QString gPluginsDir;
extern QString gMilkDropDir;
extern QString gGraphicsDir;
extern QString gLyricsFilterFile;
extern QString gSkinsDir;
extern QString gSystemDir;
extern QString gTrayHelpFile;
extern QString gStudioHelpFile;
extern QString gTheaterHelpFile;

// The user folder (Documents/Zorvane) and below it.
extern QString gMyFolder;
extern QString gMyShortcutsDir;
extern QString gPlaylistsDir;
extern QString gLinkedPlaylistsDir;
extern QString gQueuesDir;
extern QString gQuickPlaylistsDir;
extern QString gQueueDir;
extern QString gSelectionsDir;
extern QString gUpdatesDir;
extern QString gFolderImageFile;
extern QString gRatingsFile;
extern QString gServiceDir;  // theater only

// The data folder ($XDG_DATA_HOME/Zorvane) and below it.
extern QString gDataDir;
extern QString gTempDir;
extern QString gBrainzDir;
extern QString gCacheDir;
extern QString gHttpCacheDir;
extern QString gMusicDnsCacheFile;
extern QString gLastFmDir;
extern QString gThumbsDir;
extern QString gImagesDir;

// The per-user application data folder ($XDG_CONFIG_HOME/Zorvane).
extern QString gAppDataDir;
extern QString gTrackInfoFile;
extern QString gFeedbackFileName;

// Modes: exactly one is true in the main program.
extern bool gIsTheater;
extern bool gIsMiniPlayer;
extern bool gIsStudio;
extern bool gIsTray;
extern QString gWindowTitle;

// Registered window messages, the same numbers in every program of the user.
extern win::UINT gWmPing;
extern win::UINT gWmPong;
extern win::UINT gWmStarted;
extern win::UINT gWmShutdown;
extern win::UINT gWmClientAdd;
extern win::UINT gWmClientAddAck;
extern win::UINT gWmClientRemove;
extern win::UINT gWmClientRemoveAck;
extern win::UINT gWmTerminate;
extern win::UINT gWmQuit;
extern win::UINT gWmShowStudio;
extern win::UINT gWmShowTheater;
extern win::UINT gWmShowMiniPlayer;
extern win::UINT gWmMessage;
// Looks their numbers up in the runtime folder's table (InitEnvironment does it): again in a
// process whose runtime folder changed, so that they match what the programs there post.
void RegisterProgramMessages();

// The settings object on "Software\Kestrune\Zorvane" of the current user; owned here, created
// by InitEnvironment, freed by FreeGlobals (nothing may use it afterwards).
extern std::unique_ptr<TkxIniFile> gSettings;

// Sets everything up for this start. `arguments` are the program's command line; the program
// file is the one the system runs (links resolved), argument 0 only without an application
// object. True when the start goes on in its mode: the caller then starts the tray program
// (StartTrayProgram) once its window has drawn, so that the tray does not start on the cores
// the window starts on. False when a window of that mode already runs: then only the tray
// program start, the settings object and the messages have been done (no folder, no log), and
// the caller hands over.
bool InitEnvironment(bool trayProgram, const QStringList& arguments);

// Starts the tray program of the program folder, without waiting, when it is there and no tray
// window exists.
void StartTrayProgram();

// Globals of the layers above this one that the main program makes right after
// InitEnvironment (the HTTP cache, the theater's ratings store) end with the foundation's:
// FreeGlobals runs each registered release once, the newest first, while the settings object
// and the log still exist, and forgets it. Main thread.
void AddGlobalRelease(std::function<void()> release);

// Frees what InitEnvironment made: the file filter, then runs the registered releases, then
// frees the settings object and the log.
void FreeGlobals();
