/*
 * Looks up the windows of the cooperating programs, then posts a message, sends a record, or
 * starts the main program when the wanted window is not there. No handle is kept between calls:
 * each lookup enumerates the windows afresh, so its answer can be outdated as soon as it is
 * returned. The message numbers, gMainExePath and gAppDir must be set by InitEnvironment before
 * the functions that use them are called.
 */
#include "foundation/process/instance_lookup.h"

#include "foundation/process/environment.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

#include <QProcess>

using namespace win;

namespace {

// Shared by reference with the enumeration callbacks of one search. found stays 0 until a match,
// and a later match overwrites it.
struct Lookup {
    QString sought;
    HWND found = 0;
};

// Level 1: a top-level window, whose descendants are searched when it is of another class.
bool visit(Lookup& lookup, HWND window, int level)
{
    const QString cls = GetClassName(window);
    // True continues the enumeration. A window without a readable class name is passed over
    // together with its descendants.
    if (cls.isEmpty())
        return true;
    if (cls.compare(lookup.sought, Qt::CaseInsensitive) != 0) {
        // EnumChildWindows reaches descendants at every depth by itself, so children are visited
        // with level 0 and start no search of their own.
        if (level == 1)
            EnumChildWindows(
                window, [&lookup](HWND child, LPARAM) { return visit(lookup, child, 0); }, 0);
        return true;
    }
    if (GetWindowTextLength(window) > 0) {
        lookup.found = window;
        return false;
    }
    return true;
}

HWND findReadable(const QString& cls)
{
    // The text is read again here because a window can close, or lose its title, after the search
    // has matched it.
    const HWND h = FindAppWindow(cls);
    return (h && !GetWindowText(h).isEmpty()) ? h : 0;
}

bool postTo(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return false;
    // The result of PostMessage is not looked at: true means that a window was found, not that the
    // message arrived.
    PostMessage(window, msg, wParam, lParam);
    return true;
}

}  // namespace

HWND FindAppWindow(const QString& className)
{
    Lookup lookup;
    lookup.sought = className;
    EnumWindows([&lookup](HWND h, LPARAM) { return visit(lookup, h, 1); }, 0);
    return lookup.found;
}

HWND FindStudioWindow()
{
    return findReadable(kStudioClass);
}
HWND FindTheaterWindow()
{
    return findReadable(kTheaterClass);
}
HWND FindTrayWindow()
{
    return findReadable(kTrayClass);
}
HWND FindMiniPlayerWindow()
{
    return findReadable(kMiniPlayerClass);
}

bool IsStudioRunning()
{
    return FindStudioWindow() != 0;
}
bool IsTheaterRunning()
{
    return FindTheaterWindow() != 0;
}
bool IsTrayRunning()
{
    return FindTrayWindow() != 0;
}
bool IsMiniPlayerRunning()
{
    return FindMiniPlayerWindow() != 0;
}

bool PostToStudio(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return postTo(FindStudioWindow(), msg, wParam, lParam);
}
bool PostToTray(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return postTo(FindTrayWindow(), msg, wParam, lParam);
}
bool PostToTheater(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return postTo(FindTheaterWindow(), msg, wParam, lParam);
}
bool PostToMiniPlayer(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return postTo(FindMiniPlayerWindow(), msg, wParam, lParam);
}

void BroadcastMessage(UINT msg)
{
    PostMessage(HWND_BROADCAST, msg, 0, 0);
}

bool SendCommandRecord(WPARAM wParam, HWND window, const TCommandRecord& record)
{
    COPYDATASTRUCT data;
    data.dwData = 0;
    data.cbData = TCommandRecord::kSize;
    data.lpData = record.data();
    // Starts at a value other than 0, so an answer that was never filled in cannot count as
    // success.
    LRESULT answer = -1;
    // A hung receiver must not hang the sender (a second start handing over, for one).
    return SendMessageTimeout(window, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&data),
                              kPeerSendTimeoutMs, &answer)
        && answer == 0;
}

bool SendCommandRecordToStudio(WPARAM wParam, const TCommandRecord& record)
{
    const HWND studio = FindStudioWindow();
    return studio && SendCommandRecord(wParam, studio, record);
}

QStringList StudioStartArguments(const TCommandRecord& record)
{
    // The length rule of the one-line argument text: each text counted with its two quotes,
    // each later one with its separating blank, in bytes of the record's text.
    QStringList arguments;
    qsizetype length = 0;
    const QString root = record.Text(TCommandRecord::kRootFolder);
    if (!root.isEmpty()) {
        arguments << root;
        // The root folder is added whatever its length; it only uses up room for the other two.
        // The 2 stands for its quotes.
        length = root.toUtf8().size() + 2;
    }
    for (const TCommandRecordField field : {TCommandRecord::kFolderToOpen, TCommandRecord::kFileToSelect}) {
        const QString text = record.Text(field);
        const qsizetype bytes = text.toUtf8().size();
        // The test leaves out the new text's own quotes and blank. After a root of 100 bytes
        // length is 102: a folder of 147 bytes gives 249 and is added, raising length to 252,
        // which shuts out the file. A folder of 148 gives 250 and is left out.
        if (!text.isEmpty() && length + bytes < 250) {
            arguments << text;
            length += 1 + bytes + 2;
        }
    }
    return arguments;
}

void SendToStudioOrStart(const TCommandRecord& record)
{
    if (IsStudioRunning()) {
        // The send waits for the answer, up to its time limit, so the studio normally has the
        // record before the show message is posted. The broadcast follows even when the send
        // fails.
        SendCommandRecordToStudio(0, record);
        BroadcastMessage(gWmShowStudio);
        return;
    }
    StartMainProgram(StudioStartArguments(record));
}

void ShowStudio()
{
    if (IsStudioRunning())
        BroadcastMessage(gWmShowStudio);
    else
        StartMainProgram({QStringLiteral("*last*")});
}

bool IsTheaterVisible()
{
    const HWND theater = FindTheaterWindow();
    // A minimised window still counts as visible for IsWindowVisible, hence the separate style
    // test.
    return theater && IsWindowVisible(theater) && !(GetWindowLong(theater, GWL_STYLE) & WS_MINIMIZE);
}

void ShowTheater(int code, const QString& argument)
{
    if (IsTheaterRunning()) {
        // The code is used only with a running theater, the argument only for a new start.
        if (code != 0)
            PostToTheater(gWmMessage, static_cast<WPARAM>(code), 0);
        // Visibility is tested now, possibly before the theater has handled the code posted above.
        PostToTheater(gWmMessage, IsTheaterVisible() ? 77 : 70, 0);
        return;
    }
    QStringList arguments {QStringLiteral("/Theater")};
    if (!argument.isEmpty())
        arguments << argument;
    StartMainProgram(arguments);
}

void ShowMiniPlayer(int code)
{
    if (IsMiniPlayerRunning()) {
        // When the mini player has to be started instead, the code is not passed on.
        if (code != 0)
            PostToMiniPlayer(gWmMessage, static_cast<WPARAM>(code), 0);
        BroadcastMessage(gWmShowMiniPlayer);
        return;
    }
    StartMainProgram({QStringLiteral("/MiniPlayer")});
}

void CloseMiniPlayer()
{
    // Does nothing when no mini player is found, since postTo ignores a 0 window.
    PostToMiniPlayer(gWmMessage, 1000, 0);
}

void CloseTheater()
{
    PostToTheater(gWmMessage, 1001, 0);
}

void StartMainProgram(const QStringList& arguments)
{
    // The started program is detached and goes on running after this one ends.
    QProcess::startDetached(gMainExePath, arguments, gAppDir);
}
