/*
 * Keeps the windows of this process in one mutex-guarded map and answers questions about them and
 * about the windows other processes publish. Queries go through lookUp, which tries the local
 * table first and the peers' lists second, and they work on copies. Edits of an existing record go
 * through changeOwnWindow, which accepts only the thread whose queue the record holds and
 * publishes the new state once the lock is released. Window procedures and enumeration callbacks
 * run without the table mutex, because they may call back into these functions and the mutex is
 * not recursive.
 */
#include "platform/win/window.h"

#include "platform/win/peer_link.h"
#include "platform/win/window_table.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include <unistd.h>

namespace win {
namespace detail {

namespace {

// Handles carry the issuing process in their upper bits, so a handle that came from another
// program names its process; the low 24 bits count the windows of the process.
constexpr int kProcessShift = 24;
constexpr HWND kLocalMask = (HWND(1) << kProcessShift) - 1;

struct TableEntry {
    WindowRecord record;
    std::shared_ptr<const WNDPROC> proc;  // called only on the owner thread
};

// Never destroyed, like the serve state: threads ending at process exit may still look here.
struct Table {
    std::mutex mutex;
    std::map<HWND, TableEntry> windows;  // ordered by handle = creation order
    HWND lastLocal = 0;
};
Table& gTable = *new Table;
std::mutex& gTableMutex = gTable.mutex;
std::map<HWND, TableEntry>& gWindows = gTable.windows;
HWND& gLastLocal = gTable.lastLocal;

// Needs gTableMutex held, since it advances the shared counter. Local numbers run from 1 to
// 0xFFFFFF and then start at 1 again, so the low part is never 0. In process 5 the third window
// gets 0x5000003.
HWND makeHandle()
{
    gLastLocal = (gLastLocal + 1) & kLocalMask;
    if (gLastLocal == 0)
        gLastLocal = 1;
    return (HWND(::getpid()) << kProcessShift) | gLastLocal;
}

bool isOwnedByCaller(const WindowRecord& w)
{
    return w.owner == CurrentQueue();
}

// The table keeps characters of its own. A caller's text may be a literal inside a plug-in
// library (the hook module's class name), whose pages go when the library is unloaded, while
// the link's thread may still be publishing a copy of the record.
QString ownText(const QString& text)
{
    // Building from pointer and length allocates new characters, where a plain copy would share
    // the caller's buffer. Null is handled apart so that it stays null instead of becoming merely
    // empty.
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

}  // namespace

// Afterwards gTable and the three references into it point to freed memory, so nothing that reads
// or changes the table may run later or at the same time.
void ReleaseWindowTable()
{
    delete &gTable;
}

// Compares only the process part, so the handle of a window already destroyed still counts as
// local. Use FindLocalWindow to learn whether the window exists.
bool IsLocalHandle(HWND hwnd)
{
    return hwnd != HWND_BROADCAST && (hwnd >> kProcessShift) == HWND(::getpid());
}

std::int64_t ProcessOfHandle(HWND hwnd)
{
    return static_cast<std::int64_t>(hwnd >> kProcessShift);
}

bool FindLocalWindow(HWND hwnd, WindowRecord& out)
{
    std::lock_guard lock(gTableMutex);
    auto it = gWindows.find(hwnd);
    if (it == gWindows.end())
        return false;
    out = it->second.record;
    return true;
}

std::vector<WindowRecord> LocalWindows(bool topLevelOnly)
{
    std::vector<WindowRecord> result;
    std::lock_guard lock(gTableMutex);
    for (const auto& [hwnd, entry] : gWindows) {
        if (!topLevelOnly || entry.record.parent == 0)
            result.push_back(entry.record);
    }
    return result;
}

bool HasWindowProc(HWND hwnd)
{
    std::lock_guard lock(gTableMutex);
    auto it = gWindows.find(hwnd);
    return it != gWindows.end() && it->second.proc && *it->second.proc;
}

LRESULT CallWindowProcOf(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Sharing ownership keeps the procedure alive for the whole call even if it destroys its own
    // window and so erases the table entry. The lock ends before the call so that the procedure
    // can use the window functions.
    std::shared_ptr<const WNDPROC> proc;
    {
        std::lock_guard lock(gTableMutex);
        auto it = gWindows.find(hwnd);
        if (it == gWindows.end())
            return 0;
        proc = it->second.proc;
    }
    return (proc && *proc) ? (*proc)(hwnd, msg, wParam, lParam) : 0;
}

}  // namespace detail

using namespace detail;

namespace {

// A snapshot of any window, local or published by a peer.
bool lookUp(HWND hwnd, PublishedWindow& out)
{
    WindowRecord w;
    if (FindLocalWindow(hwnd, w)) {
        out = {w.hwnd, w.parent, w.style, w.className, w.text, w.ownerWindow, w.activeSince};
        return true;
    }
    // A handle of this process that the table lacks belongs to no window, so the peers are not
    // asked about it.
    return !IsLocalHandle(hwnd) && hwnd != HWND_BROADCAST && FindPeerWindow(hwnd, out);
}

// Applies `change` to a record under the lock, then publishes. False, with nothing changed or
// published, when the window is unknown or belongs to another thread. `change` must not call
// anything that locks the table again.
template <typename Change>
bool changeOwnWindow(HWND hwnd, Change change)
{
    {
        std::lock_guard lock(gTableMutex);
        auto it = gWindows.find(hwnd);
        if (it == gWindows.end() || it->second.record.owner != CurrentQueue())
            return false;
        change(it->second.record);
    }
    PublishWindows();
    return true;
}

// Depth-bounded: a peer's published list could claim a parent loop.
void collectChildren(const std::vector<PublishedWindow>& all, HWND parent, std::vector<HWND>& out,
                     int depth = 0)
{
    if (depth > 64)
        return;
    for (const auto& w : all) {
        if (w.parent == parent && w.hwnd != parent) {
            out.push_back(w.hwnd);
            collectChildren(all, w.hwnd, out, depth + 1);
        }
    }
}

}  // namespace

HWND CreateWindow(const QString& className, const QString& text, WNDPROC proc, HWND parent)
{
    auto owner = CurrentQueueWithContext();
    HWND hwnd = 0;
    {
        std::lock_guard lock(gTableMutex);
        // The check and the insertion below share one lock, so the parent cannot vanish between
        // them. A peer's window is refused as parent because it is not in this table.
        if (parent != 0 && gWindows.find(parent) == gWindows.end())
            return 0;
        hwnd = makeHandle();
        TableEntry entry;
        WindowRecord& w = entry.record;
        w.hwnd = hwnd;
        w.parent = parent;
        w.className = ownText(className);
        w.text = ownText(text);
        // WS_VISIBLE is not set here, so a new window stays hidden until ShowWindow.
        w.style = parent ? WS_CHILD : 0;
        w.owner = std::move(owner);
        entry.proc = std::make_shared<const WNDPROC>(std::move(proc));
        gWindows.emplace(hwnd, std::move(entry));
    }
    EnsurePeerLink();
    PublishWindows();
    return hwnd;
}

bool DestroyWindow(HWND hwnd)
{
    WindowRecord w;
    if (!FindLocalWindow(hwnd, w) || !isOwnedByCaller(w))
        return false;
    // The window hears WM_DESTROY before its children do, while it and they are still in the
    // table, so its procedure can still query them.
    CallWindowProcOf(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard lock(gTableMutex);
        for (const auto& [h, c] : gWindows) {
            if (c.record.parent == hwnd)
                children.push_back(h);
        }
    }
    // The handles were collected first because the recursive call takes the same mutex and erases
    // from the map. A child that a procedure has already destroyed just yields false here.
    for (HWND child : children)
        DestroyWindow(child);
    KillTimersOf(hwnd);
    {
        std::lock_guard lock(gTableMutex);
        gWindows.erase(hwnd);
    }
    PublishWindows();
    return true;
}

bool IsWindow(HWND hwnd)
{
    PublishedWindow w;
    return lookUp(hwnd, w);
}

bool SetWindowText(HWND hwnd, const QString& text)
{
    return changeOwnWindow(hwnd, [owned = ownText(text)](WindowRecord& w) { w.text = owned; });
}

QString GetWindowText(HWND hwnd)
{
    PublishedWindow w;
    return lookUp(hwnd, w) ? w.text : QString();
}

int GetWindowTextLength(HWND hwnd)
{
    return static_cast<int>(GetWindowText(hwnd).size());
}

QString GetClassName(HWND hwnd)
{
    PublishedWindow w;
    return lookUp(hwnd, w) ? w.className : QString();
}

HWND GetParent(HWND hwnd)
{
    PublishedWindow w;
    return lookUp(hwnd, w) ? w.parent : 0;
}

bool ShowWindow(HWND hwnd, int command)
{
    // Filled in by the callback before changeOwnWindow returns. It stays false when the window is
    // refused, so the result is false in that case too.
    bool wasVisible = false;
    const bool changed = changeOwnWindow(hwnd, [&](WindowRecord& w) {
        wasVisible = (w.style & WS_VISIBLE) != 0;
        switch (command) {
        case SW_HIDE:
            w.style &= ~WS_VISIBLE;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            w.style |= WS_VISIBLE | WS_MINIMIZE;
            break;
        default:
            w.style = (w.style | WS_VISIBLE) & ~WS_MINIMIZE;
            break;
        }
    });
    return changed && wasVisible;
}

bool IsWindowVisible(HWND hwnd)
{
    PublishedWindow w;
    // A parent chain is finite, but a peer's published file could claim a loop: bound it.
    for (int depth = 0; depth < 64; ++depth) {
        if (!lookUp(hwnd, w) || !(w.style & WS_VISIBLE))
            return false;
        if (w.parent == 0)
            return true;
        hwnd = w.parent;
    }
    return false;
}

bool IsIconic(HWND hwnd)
{
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0;
}

std::uint32_t GetWindowLong(HWND hwnd, int index)
{
    PublishedWindow w;
    return (index == GWL_STYLE && lookUp(hwnd, w)) ? w.style : 0;
}

HWND GetWindow(HWND hwnd, UINT command)
{
    PublishedWindow w;
    return (command == GW_OWNER && lookUp(hwnd, w)) ? w.ownerWindow : 0;
}

bool SetWindowOwner(HWND hwnd, HWND owner)
{
    if (owner == hwnd || (owner != 0 && !IsLocalHandle(owner)))
        return false;
    return changeOwnWindow(hwnd, [owner](WindowRecord& w) { w.ownerWindow = owner; });
}

bool SetWindowActive(HWND hwnd, bool active)
{
    // Within the process a later activation is always later, even within one millisecond.
    static std::atomic<std::int64_t> last {0};
    std::int64_t stamp = 0;
    if (active) {
        std::int64_t previous = last.load();
        // The stamp is the clock or one more than the last stamp, whichever is larger: two
        // activations at millisecond 1000 get 1000 and 1001. If another thread stores a stamp
        // first, the failed exchange reloads `previous` and the stamp is computed again.
        do
            stamp = std::max<std::int64_t>(QDateTime::currentMSecsSinceEpoch(), previous + 1);
        while (!last.compare_exchange_weak(previous, stamp));
    }
    return changeOwnWindow(hwnd, [stamp](WindowRecord& w) { w.activeSince = stamp; });
}

HWND GetForegroundWindow()
{
    HWND foreground = 0;
    std::int64_t latest = 0;
    auto consider = [&](HWND hwnd, HWND parent, std::int64_t since) {
        // `latest` starts at 0, which also marks an inactive window, so inactive ones never win.
        // On equal stamps the first one seen stays, and local windows are seen before those of
        // peers.
        if (parent == 0 && since > latest) {
            latest = since;
            foreground = hwnd;
        }
    };
    for (const auto& w : LocalWindows(true))
        consider(w.hwnd, w.parent, w.activeSince);
    for (const auto& w : PeerWindows())
        consider(w.hwnd, w.parent, w.activeSince);
    return foreground;
}

bool EnumWindows(const WNDENUMPROC& proc, LPARAM lParam)
{
    // Handles are gathered before the first callback, so `proc` may create or destroy windows
    // freely. It can therefore receive a handle whose window has gone in the meantime.
    std::vector<HWND> handles;
    for (const auto& w : LocalWindows(true))
        handles.push_back(w.hwnd);
    for (const auto& w : PeerWindows()) {
        if (w.parent == 0)
            handles.push_back(w.hwnd);
    }
    for (HWND h : handles) {
        if (!proc(h, lParam))
            return false;
    }
    return true;
}

bool EnumChildWindows(HWND parent, const WNDENUMPROC& proc, LPARAM lParam)
{
    std::vector<PublishedWindow> all;
    // All descendants of a local parent are in the local table, since CreateWindow accepts only
    // local parents. For any other handle the peers' lists are searched.
    if (IsLocalHandle(parent)) {
        for (const auto& w : LocalWindows(false))
            all.push_back({w.hwnd, w.parent, w.style, w.className, w.text, w.ownerWindow, w.activeSince});
    } else {
        all = PeerWindows();
    }
    std::vector<HWND> children;
    collectChildren(all, parent, children);
    for (HWND h : children) {
        if (!proc(h, lParam))
            return false;
    }
    return true;
}

}  // namespace win
