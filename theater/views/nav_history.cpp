/*
 * Keeps a back and forward history of the window's browsing states. Current is the entry the
 * history stands on, and Live a capture of the window. The Record methods commit a change at once
 * and restart a timer, whose handler commits whatever has changed since. Walks commit first, then
 * move Current between the two lists and usually apply it to the browser. Busy is set meanwhile
 * and stops record and Commit, so that applying an entry is not recorded as a new one. The back
 * list and Current are saved as text lines.
 */
#include "theater/views/nav_history.h"

#include "drawing/elems.h"
#include "foundation/files/damaged_store.h"
#include "foundation/files/safe_save.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/text/log.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/timer.h"
#include "theater/views/nav_history_window.h"

#include <QFile>

#include <cstdlib>
#include <vector>

namespace {

// Switching the timer off and on starts its interval afresh, so a burst of calls ends in one tick
// after the last of them.
void navRestartTimer(vcl::TTimer* timer)
{
    if (!timer)
        return;
    timer->SetEnabled(false);
    timer->SetEnabled(true);
}

// Busy for the length of a step, also when an exception passes.
class TNavBusy {
public:
    explicit TNavBusy(bool& busy) : busy_(busy) { busy_ = true; }
    // Sets false rather than the earlier value, so two guards must not be nested: the inner one
    // would end the busy time of the outer.
    ~TNavBusy() { busy_ = false; }
    TNavBusy(const TNavBusy&) = delete;
    TNavBusy& operator=(const TNavBusy&) = delete;

private:
    bool& busy_;
};

}  // namespace

TNavHistory::TNavHistory(TNavHistoryWindow& Window)
    : Live(std::make_unique<TNavHistoryItem>(Window, QString(), false)),
      Current(std::make_unique<TNavHistoryItem>(Window, QString(), false)), window_(Window)
{}

TNavHistory::~TNavHistory() = default;

// Each non-empty line becomes a back entry, and the last one is also parsed into Current and Live.
// The newest state therefore stands in both BackList and Current, and takeBack skips the copy. On
// false the entries stay as they were, but FileName is already set for later saves.
bool TNavHistory::LoadFromFile(const QString& Name)
{
    FileName = Name;
    QFile file(Name);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        LogError(QStringLiteral("cannot read the history file ") + Name);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The lines' own controls: the field separator 0x1F and the escape 0x1B.
    if (!IsStoredLineText(bytes, "\x1B\x1F", true)) {
        // What a damage left would restore filters no one set: the history starts anew.
        file.close();
        SetDamagedStoreAside(Name, QStringLiteral("history file"));
        return false;
    }
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString last;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        auto item = std::make_unique<TNavHistoryItem>(window_, QString(), false);
        item->ParseLine(line);
        BackList.push_back(std::move(item));
        last = line;
    }
    savedPath_ = Name;
    if (last.isEmpty()) {
        // With no line to restore, both items are captured from the window.
        Current = std::make_unique<TNavHistoryItem>(window_, QString(), true);
        Live = std::make_unique<TNavHistoryItem>(window_, QString(), true);
        // The file holds nothing of the state just captured.
        Modified = true;
        return true;
    }
    Current = std::make_unique<TNavHistoryItem>(window_, QString(), false);
    Current->ParseLine(last);
    Live = std::make_unique<TNavHistoryItem>(window_, QString(), false);
    Live->ParseLine(last);
    // A file longer than a save keeps is written again in its shortened form.
    Modified = BackList.size() > std::size_t(MaxSaved);
    return true;
}

// Returns true without writing when nothing has changed since the last load from or save to the
// same path. A failed save leaves Modified and savedPath_ alone, so the next call tries again.
bool TNavHistory::SaveToFile(const QString& Name)
{
    const QString path = Name.isEmpty() ? FileName : Name;
    if (path.isEmpty())
        return false;
    if (!Modified && path == savedPath_)
        return true;
    const QChar separator(0x1F);
    // The lines are made first, so the file's bytes are put together in one buffer of their
    // full size rather than grown line by line.
    std::vector<QByteArray> lines;
    // Only the newest entries are written: if MaxSaved were 50 and the list held 60, first would
    // be 10.
    const std::size_t first = BackList.size() > std::size_t(MaxSaved) ? BackList.size() - MaxSaved : 0;
    for (std::size_t i = first; i < BackList.size(); ++i)
        lines.push_back(BackList[i]->ToLine(separator).toUtf8());
    // Skipped when the newest back entry already equals Current, as it does right after a load;
    // otherwise each load and save would add a copy.
    if (BackList.empty() || BackList.back()->Differs(*Current, true))
        lines.push_back(Current->ToLine(separator).toUtf8());
    qsizetype size = 0;
    for (const QByteArray& line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QByteArray& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    if (!SaveFileSafely(path, bytes, 0)) {
        LogError(QStringLiteral("cannot save the history file ") + path);
        return false;
    }
    savedPath_ = path;
    Modified = false;
    return true;
}

// FocusPending decides whether SetFocusedAlbumOnce may still fill in an album for this change.
// RecordPosition passes false and so cancels a fill that an earlier change was waiting for.
void TNavHistory::record(bool focusPending, bool playlistTimer)
{
    if (Busy)
        return;
    RecaptureLive();
    Commit();
    FocusPending = focusPending;
    navRestartTimer(window_.tmHistoryUpdate());
    if (playlistTimer)
        navRestartTimer(window_.tmGenerateBrowserPlaylist());
}

void TNavHistory::RecordChange()
{
    record(true, true);
}

void TNavHistory::RecordSortChange()
{
    record(true, false);
}

void TNavHistory::RecordPosition()
{
    record(false, false);
}

// Makes the captured window state the new Current, unless it equals the old one or is a search
// without text. ForwardList stays as it is, which lets walk commit first and still go forward.
bool TNavHistory::Commit()
{
    if (Busy)
        return false;
    auto item = TNavHistoryItem::CaptureIfChanged(window_, Current.get());
    if (!item || (item->SearchOn && item->SearchText.isEmpty()))
        return false;
    // When the newest back entry equals Current, the old Current is not pushed and is freed by the
    // assignment below.
    if (BackList.empty() || BackList.back()->Differs(*Current, true))
        BackList.push_back(std::move(Current));
    Current = std::move(item);
    Modified = true;
    return true;
}

// The common end of walks and LeaveSearch. Live is captured after applying, so its caption can be
// compared with the one from before: the playlist timer restarts if they differ beyond upper and
// lower case, or if no caption was given.
void TNavHistory::settle(bool Apply, const QString* Caption)
{
    Modified = true;
    if (Apply)
        Current->ApplyToBrowser(true);
    prune();
    RecaptureLive();
    if (!Caption || Live->Caption.compare(*Caption, Qt::CaseInsensitive) != 0)
        navRestartTimer(window_.tmGenerateBrowserPlaylist());
}

void TNavHistory::ApplyCurrent()
{
    const TNavBusy busy(Busy);
    Current->ApplyToBrowser(true);
    RecaptureLive();
}

// Discards back entries until one differs from Current, so that a step back leads to a different
// state. If the list runs out first, Current stays but the discarded copies are gone. With
// keepForward false the entry being left is dropped.
bool TNavHistory::takeBack(bool keepForward)
{
    std::unique_ptr<TNavHistoryItem> taken;
    do {
        if (BackList.empty())
            return false;
        taken = std::move(BackList.back());
        BackList.pop_back();
    } while (!taken->Differs(*Current, true));
    if (keepForward)
        ForwardList.push_front(std::move(Current));
    Current = std::move(taken);
    return true;
}

bool TNavHistory::takeForward()
{
    if (ForwardList.empty())
        return false;
    BackList.push_back(std::move(Current));
    Current = std::move(ForwardList.front());
    ForwardList.pop_front();
    return true;
}

// Commit has to come before the guard, since it refuses while Busy is set; it keeps a change not
// yet recorded as a place to return to. The caption is read before Move so that settle can compare
// it.
bool TNavHistory::walk(bool Apply, const std::function<bool()>& Move)
{
    Commit();
    const TNavBusy busy(Busy);
    RecaptureLive();
    const QString caption = Live->Caption;
    if (!Move())
        return false;
    settle(Apply, &caption);
    return true;
}

bool TNavHistory::GoBack(bool Apply)
{
    return walk(Apply, [this] { return takeBack(true); });
}

bool TNavHistory::GoForward()
{
    return walk(true, [this] { return takeForward(); });
}

// A negative Count goes back, a positive one forward. The walk stops early where a list ends and
// succeeds after at least one step: -5 with three differing back entries moves three.
bool TNavHistory::GoSteps(int Count)
{
    // The entries passed on the way are not applied: only where the walk ends is shown.
    return walk(true, [this, Count] {
        int moved = 0;
        while (moved < std::abs(Count) && (Count < 0 ? takeBack(true) : takeForward()))
            ++moved;
        return moved > 0;
    });
}

void TNavHistory::StepBack()
{
    walk(true, [this] { return takeBack(false); });
}

// Goes back at least one entry and on past searches with text, stopping at the oldest entry even
// if that is a search. With A, "x" and "xy" behind a current search "xyz", it ends on A, and the
// three searches move to ForwardList.
void TNavHistory::LeaveSearch()
{
    if (BackList.empty())
        return;
    const TNavBusy busy(Busy);
    do {
        ForwardList.push_front(std::move(Current));
        Current = std::move(BackList.back());
        BackList.pop_back();
    } while (Current->SearchOn && !Current->SearchText.isEmpty() && !BackList.empty());
    settle(true, nullptr);
}

// Removes the entries that equal the nearest one of their list, so A, B, A in BackList becomes B,
// A. Copies further off that differ from the nearest entry stay, as do lists of fewer than three.
bool TNavHistory::prune()
{
    bool removed = false;
    if (BackList.size() >= 3) {
        // Refers to the item itself, not to its slot in the list, so erasing other slots leaves it
        // valid.
        const TNavHistoryItem& last = *BackList.back();
        for (std::size_t i = BackList.size() - 1; i-- > 0;) {
            if (!BackList[i]->Differs(last, true)) {
                BackList.erase(BackList.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    if (ForwardList.size() >= 3) {
        const TNavHistoryItem& first = *ForwardList.front();
        for (std::size_t i = ForwardList.size() - 1; i >= 1; --i) {
            if (!ForwardList[i]->Differs(first, true)) {
                ForwardList.erase(ForwardList.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    return removed;
}

void TNavHistory::RecaptureLive()
{
    Live = std::make_unique<TNavHistoryItem>(window_, QString(), true);
}

namespace {

// Builds a missing caption on first demand and keeps it in the item.
QString navCaptionOf(TNavHistoryItem* item)
{
    if (!item)
        return QString();
    if (item->Caption.isEmpty())
        item->BuildCaption();
    return item->Caption;
}

}  // namespace

QString TNavHistory::GetLiveCaption()
{
    return navCaptionOf(Live.get());
}

QString TNavHistory::GetBackCaption()
{
    return navCaptionOf(BackFromEnd(0));
}

QString TNavHistory::GetForwardCaption()
{
    return navCaptionOf(ForwardEntry(0));
}

TNavHistoryItem* TNavHistory::BackEntry(int I) const
{
    // The sign is tested before the conversion, which would turn a negative index into a huge one.
    return I >= 0 && std::size_t(I) < BackList.size() ? BackList[std::size_t(I)].get() : nullptr;
}

TNavHistoryItem* TNavHistory::ForwardEntry(int I) const
{
    return I >= 0 && std::size_t(I) < ForwardList.size() ? ForwardList[std::size_t(I)].get() : nullptr;
}

// Counts from the newest entry: with four entries, 0 means index 3. Past the oldest the index
// turns negative, and BackEntry returns null.
TNavHistoryItem* TNavHistory::BackFromEnd(int I) const
{
    return BackEntry(int(BackList.size()) - 1 - I);
}

void TNavHistory::RebuildCaptions()
{
    for (auto& item : BackList)
        item->BuildCaption();
    for (auto& item : ForwardList)
        item->BuildCaption();
    Live->BuildCaption();
    Current->BuildCaption();
    // The captions are part of the saved lines.
    Modified = true;
}

// Takes only the first call after a recorded change; later ones are ignored until FocusPending is
// set again.
void TNavHistory::SetFocusedAlbumOnce(const QString& Text)
{
    if (!FocusPending)
        return;
    FocusPending = false;
    if (Current->FocusedAlbum != Text)
        Modified = true;
    Current->FocusedAlbum = Text;
}

void TNavHistory::RestartUpdateTimer()
{
    navRestartTimer(window_.tmHistoryUpdate());
}

// The tests come before Commit, so a tick that finds the timer switched off or the window not
// started captures nothing. The screen is redrawn only when an entry was added.
bool TNavHistory::HandleUpdateTimer()
{
    const vcl::TTimer* timer = window_.tmHistoryUpdate();
    if (!timer || !timer->Enabled() || gAppState.load() > 1 || !window_.IsStarted() || !gIsTheater)
        return false;
    if (!Commit())
        return false;
    window_.RedrawScreen();
    return true;
}

// Without an element manager the position stays in screen coordinates.
vcl::TPoint GetTheaterCursorPos()
{
    const vcl::TPoint screen = vcl::GetCursorPos();
    return gElemManager ? gElemManager->ScreenToClient(screen) : screen;
}
