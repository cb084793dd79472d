#pragma once

// How the programs of the system find each other (by the window class of their main windows)
// and talk: posting the registered messages, sending a TCommandRecord by WM_COPYDATA, and
// starting the main program with arguments. Main thread only; the messages come from
// environment.h (InitEnvironment registers them).

#include "foundation/process/command_record.h"
#include "platform/win/win_types.h"

#include <QString>
#include <QStringList>

inline const QString kStudioClass = QStringLiteral("TfZorvane");
inline const QString kTheaterClass = QStringLiteral("TfrmImages");
inline const QString kTrayClass = QStringLiteral("TfrmZorvaneTray");
inline const QString kMiniPlayerClass = QStringLiteral("TfrmMiniPlayer");

// Searches the top-level windows of every program and, below each top-level window of another
// class, its descendants, for a window of the class (ignoring case) with a non-empty title.
// A top-level match ends the search; a match among descendants ends only that window's
// search, and a later match replaces it. A match with an empty title is passed over with its
// descendants. 0 when none.
win::HWND FindAppWindow(const QString& className);

// FindAppWindow for the mode's class; a window whose text cannot be read counts as none.
win::HWND FindStudioWindow();
win::HWND FindTheaterWindow();
win::HWND FindTrayWindow();
win::HWND FindMiniPlayerWindow();

bool IsStudioRunning();
bool IsTheaterRunning();
bool IsTrayRunning();
bool IsMiniPlayerRunning();

// PostMessage to the mode's window when found; answers whether it was found. The tray program
// posts to the studio where the main program posts to the tray.
bool PostToStudio(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
bool PostToTray(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
bool PostToTheater(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
bool PostToMiniPlayer(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

// PostMessage to HWND_BROADCAST with wParam 0 and lParam 0.
void BroadcastMessage(win::UINT msg);

// Sends the whole record by WM_COPYDATA (dwData 0, 15,492 bytes); waits for the receiver at
// most win::kPeerSendTimeoutMs when it is another program. True when it answered 0.
bool SendCommandRecord(win::WPARAM wParam, win::HWND window, const TCommandRecord& record);
// The same to the studio window; false when there is none.
bool SendCommandRecordToStudio(win::WPARAM wParam, const TCommandRecord& record);

// Studio running: sends the record and broadcasts "Zorvane-ShowStudio". Otherwise starts the
// main program with the record's root folder, folder and file as its arguments, the folder and
// the file each only while the arguments stay below 250 characters (as if quoted on one line).
void SendToStudioOrStart(const TCommandRecord& record);

// The argument list SendToStudioOrStart starts the program with.
QStringList StudioStartArguments(const TCommandRecord& record);

// Studio running: broadcast "Zorvane-ShowStudio"; else start the main program with "*last*".
void ShowStudio();

// A theater window exists, is visible and not minimised.
bool IsTheaterVisible();

// Theater running: posts the code (when not 0) and then 77 (visible) or 70 (hidden or
// minimised) as "Zorvane-Message"; else starts the main program with "/Theater" and the
// argument (left out when empty).
void ShowTheater(int code, const QString& argument);

// Mini player running: posts the code (when not 0), then broadcasts "Zorvane-ShowMiniPlayer";
// else starts the main program with "/MiniPlayer".
void ShowMiniPlayer(int code);

void CloseMiniPlayer();  // "Zorvane-Message" 1000 to the mini player
void CloseTheater();  // "Zorvane-Message" 1001 to the theater

// Starts gMainExePath in gAppDir with the arguments as a list (each arrives whole, quotes and
// blanks included); not waited for, a failure not reported.
void StartMainProgram(const QStringList& arguments);
