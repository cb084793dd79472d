#pragma once

// The back-and-forward history of what the theater's album browser showed, like a web
// browser's: the window records a step after every filter, search or sort change and steps back
// and forward from its history bar. It persists in a text file of CR LF lines, one entry each
// (TNavHistoryItem's line form): the newest MaxSaved back entries, oldest first, then Current
// unless it equals the last of them. The window keeps two: "NavHistory.mpc" and its saved filter
// sets "FilterSets.mpc", both in the user folder. Window thread only; Busy keeps the recording
// calls and the timer from committing while an entry is restored.

#include "platform/vcl/graphics.h"
#include "theater/views/nav_history_item.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TNavHistoryWindow;

class TNavHistory {
public:
    // Empty lists; Current and Live empty entries.
    explicit TNavHistory(TNavHistoryWindow& Window);
    ~TNavHistory();
    TNavHistory(const TNavHistory&) = delete;
    TNavHistory& operator=(const TNavHistory&) = delete;

    // FileName := Name; false when the file does not exist or cannot be read. Each non-empty
    // line is appended to the back list; Current and Live are read from the last line, or
    // captured from the window when the file has none. A damaged file (IsStoredLineText) is
    // set aside with a log line (SetDamagedStoreAside) and read as a missing one.
    bool LoadFromFile(const QString& Name);
    // Writes the file whole through the safe save (a failed save keeps the old file and is
    // logged); an empty Name means FileName. Nothing is written while the history is not
    // Modified and the file is the one it was loaded from or last saved to. False for a failed
    // save or without a file name.
    bool SaveToFile(const QString& Name = QString());

    // The window's calls after a filter or search change, after a change of the sort order and
    // after a jump through the album index bar: a new capture and a commit; nothing while Busy.
    void RecordChange();
    void RecordSortChange();
    void RecordPosition();
    // Records the window's state as a step when it differs from Current (sort and focus
    // included); a search without text is never recorded. The forward list stays. Whether a
    // step was recorded.
    bool Commit();
    // Steps back to the nearest entry that differs from Current (entries equal to it are
    // dropped) and, with Apply, restores it; the state left starts the forward list. False when
    // there is none.
    bool GoBack(bool Apply);
    bool GoForward();
    // Steps Count entries at once (negative: back, entries equal to Current passed over) and
    // restores only the entry it ends on; stops early at the end of a list. False when it did
    // not move.
    bool GoSteps(int Count);
    // Steps back to the nearest entry that differs from Current and restores it; the state left
    // is dropped, not kept as a forward step.
    void StepBack();
    // Steps back past the search states (the window ended its search).
    void LeaveSearch();
    // Restores Current into the window with Force, as the window starts, without recording a
    // step; Live is captured again.
    void ApplyCurrent();
    bool HasBack() const { return !BackList.empty(); }
    bool HasForward() const { return !ForwardList.empty(); }

    // Live := a new capture of the window (its caption built).
    void RecaptureLive();
    // The history bar's texts; empty without such an entry.
    QString GetLiveCaption();
    QString GetBackCaption();
    QString GetForwardCaption();
    // Entries by index (BackFromEnd counts from the newest); null out of range.
    TNavHistoryItem* BackEntry(int I) const;
    TNavHistoryItem* ForwardEntry(int I) const;
    TNavHistoryItem* BackFromEnd(int I) const;
    // After the language changed.
    void RebuildCaptions();
    // The browser's paint: when FocusPending, clears it and keeps Text as Current's album.
    void SetFocusedAlbumOnce(const QString& Text);
    // Restarts the window's tmHistoryUpdate (the browser scrolled).
    void RestartUpdateTimer();
    // The body of the window's tmHistoryUpdate handler: while the timer is enabled, the program
    // is not closing, the window has been shown and the program is the theater, a commit, and a
    // repaint when it recorded a step. Whether it recorded one.
    bool HandleUpdateTimer();

    // Oldest first.
    std::vector<std::unique_ptr<TNavHistoryItem>> BackList;
    // Nearest first.
    std::deque<std::unique_ptr<TNavHistoryItem>> ForwardList;
    std::unique_ptr<TNavHistoryItem> Live;
    std::unique_ptr<TNavHistoryItem> Current;
    int MaxSaved = 40;
    QString FileName;
    bool Busy = false;
    bool FocusPending = false;
    // Something to save changed since the file was loaded or saved: a step recorded or taken,
    // a focused album kept, the captions rebuilt (also a loaded file longer than MaxSaved).
    bool Modified = false;

private:
    // Current := the nearest back entry that differs from it (equal ones dropped), Current going
    // to the forward list with keepForward; false when none.
    bool takeBack(bool keepForward);
    bool takeForward();
    // A commit of the window's state, then Move under Busy; when it moved, settle (Apply).
    // Whether it moved.
    bool walk(bool Apply, const std::function<bool()>& Move);
    // Keeps the back list free of earlier copies of its last entry, and the forward list of
    // later copies of its first, once either holds three or more. Whether anything went.
    bool prune();
    void record(bool focusPending, bool playlistTimer);
    // With Apply restores Current with Force; prunes and recaptures Live; restarts the playlist
    // timer when Live's caption changed from Caption (ignoring case), or always without one.
    void settle(bool Apply, const QString* Caption);

    TNavHistoryWindow& window_;
    // The file that holds the history as it is while not Modified.
    QString savedPath_;
};

// The mouse position in client coordinates of the theater window (the element registry's
// window; screen coordinates without one).
vcl::TPoint GetTheaterCursorPos();
