#pragma once

// The window's scan status texts: the folder being scanned, and the last scan's folder, action
// text and message, which tmHideLastScanMessage empties three seconds after a scan ended with
// one. The status line left of the album search box shows, while the library is scanned, the
// folder being scanned and the name of the file being read ("folder: file"), else the idle
// help text, or for the same three seconds the message that a song's file could not be played.
// The action texts are mgScanActionStrings ("added", "updated", "removed").
// tmHideLastScanMessage is a vcl::TTimer, so its delay runs on the replaceable clock. Window
// thread only.

#include "platform/vcl/component.h"

#include <QString>

namespace vcl {
class TTimer;
}

class TScanStatusHost {
public:
    virtual ~TScanStatusHost() = default;

    virtual bool Closing() const = 0;  // gAppState above 1
    virtual void SetRedrawNeeded() = 0;
};

class TScanStatus : public vcl::TComponent {
public:
    static constexpr int kHideMessageMs = 3000;
    // The status line's idle text and hint (help ids), and the command of its click: the
    // library manager at the folder being scanned.
    static constexpr int kIdleHelpId = 960;
    static constexpr int kHintHelpId = 961;
    static constexpr int kOpenLibraryManagerCommand = 31;
    // The last scan's actions, as indices of mgScanActionStrings.
    enum TAction { actNone = -1, actAdded = 0, actUpdated = 1, actRemoved = 2 };

    TScanStatus(vcl::TComponent* owner, TScanStatusHost& host);

    QString ScanFolder;
    QString LastScanFolder;
    QString LastScanAction;
    QString LastScanMessage;
    // "Cannot play: " and the file name of the song the engine could not open.
    QString PlayMessage;
    vcl::TTimer* tmHideLastScanMessage;

    // A scan reads the folder.
    void ShowScanFolder(const QString& folder);
    // A scan of the folder ended: with an action its text becomes the last scan message and
    // the timer hides it; without one only the folder being scanned is cleared.
    void ShowLastScan(const QString& folder, TAction action);
    // A failed or aborted scan: the folder and the action texts go.
    void ScanFailed();
    // The engine could not open the song's file: the line says so until the timer hides it.
    void ShowSongCannotPlay(const QString& path);
    // Nothing while closing or when the timer is off: the five texts are emptied.
    void tmHideLastScanMessageTimer();

    // The action a finished scan reports from its counts (added, updated, unchanged, removed):
    // added before updated before removed; none when nothing changed.
    static TAction ActionOfCounts(int added, int updated, int removed);
    // The status line: while scanning "folder: file" (the folder being scanned, else the
    // status record's), else the play message when there is one, else the idle text.
    QString StatusLine(bool scanning, const QString& statusFolder, const QString& currentFile,
                       const QString& idleText) const;

private:
    TScanStatusHost& host_;
};
