#pragma once

// Window, menu and launch helpers: building and tidying menus (separators are items whose
// caption is exactly "-"), measuring texts, error texts, window styles and frames, centring,
// monitors and rectangles, and launching documents and outside programs. Main thread only.

#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/screen.h"
#include "platform/win/win_types.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace vcl {
class TCanvas;
class TControl;
class TForm;
class TMenuItem;
class TPopupMenu;
class TTreeNode;
class TTreeView;
}  // namespace vcl

// A new item owned by Parent with the caption, tag and click handler; Index -1 appends, any
// other index inserts there.
vcl::TMenuItem* AddMenuItem(vcl::TMenuItem* Parent, const QString& Caption, int Tag,
                            vcl::TNotifyEvent OnClick, int Index = -1);
// Every separator among the item's children visible again (descending with Recursive).
void ShowMenuSeparators(vcl::TMenuItem* Item, bool Recursive);
// Hides doubled separators (of two with only hidden items between, the upper one), and
// leading and trailing separators.
void TidyMenuSeparators(vcl::TMenuItem* Item, bool Recursive);
vcl::TPopupMenu* TidyPopupMenuSeparators(vcl::TPopupMenu* Menu, bool Recursive);

// The widest of the lines on the canvas; 0 for none.
int MaxTextWidth(const vcl::TCanvas& Canvas, const QStringList& Strings);
// The system's message for an error number, and for the calling thread's last one (errno).
QString SystemErrorText(int Code);
QString LastErrorText();

// False for no window; true when all the bits are set in the window's style.
bool HasWindowStyle(win::HWND Window, std::uint32_t Style);
// Window width and height minus client width and height.
void WindowFrameSize(const vcl::TForm* Window, QSize& Size);
void HideApplicationWindow();
void ShowApplicationWindow();
// The left or the right mouse button is held.
bool IsMouseButtonDown();

// Scrolls the tree so that the node's row is visible (expanding it when asked); nothing for
// trees of fewer than 4 nodes.
void ScrollNodeIntoView(vcl::TTreeView* Tree, vcl::TTreeNode* Node, bool Expand);
// Centres Control on Parent's client area (InClient) or on Parent's bounds, never at a
// negative position; without a parent, on the screen, kept inside it (a control wider than
// the screen gets a negative position). Each axis only when asked.
void CenterControl(const vcl::TControl* Parent, vcl::TControl* Control, bool InClient, bool Horizontal,
                   bool Vertical);

// The first monitor that contains the point strictly inside, else the first monitor.
vcl::TMonitor MonitorAtPoint(int X, int Y);
vcl::TMonitor MonitorOfControl(const vcl::TControl* Control);
int TotalMonitorWidth();
bool RectsIntersect(const vcl::TRect& A, const vcl::TRect& B);
vcl::TRect InflateRectBy(vcl::TRect& Rect, int DX, int DY);
// A rectangle of Inner's size centred in Outer, relative to Outer's origin.
vcl::TRect CenterRectIn(const vcl::TRect& Outer, const vcl::TRect& Inner);

// Opens File (a document with the desktop's handler, a program started with Parameters split
// into arguments without any shell) in Folder. With Wait, waits for it, checking every 100 ms
// and meanwhile handling messages (ProcessMessages) or sleeping 50 ms. Returns the exit code
// after a wait, 0 after a launch without waiting, -1 when the launch failed.
int ShellExecuteWait(const QString& Verb, const QString& File, const QString& Parameters,
                     const QString& Folder, int ShowCommand, bool Wait, bool ProcessMessages);

// Starts an outside program on a file. The command template (environment variables "%NAME%"
// expanded, up to 2,047 characters) is split into program and arguments once, before the file
// goes in; the first "%" with the character after it (%1) is then replaced by the file inside
// its argument, so the file always arrives as one argument, whatever quotes, blanks or shell
// characters its name holds. A template without "%" gets the file as its last argument.
// Nothing happens for a command of fewer than three characters. The program runs in the
// file's folder; the outcome is not checked.
void RunCommandLine(win::HWND Window, const QString& Command, const QString& File);
// The program and arguments RunCommandLine starts (empty program: nothing is started).
QStringList CommandLineArguments(const QString& Command, const QString& File);
