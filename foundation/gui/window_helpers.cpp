/*
 * Free helpers for menus, window and monitor geometry, and starting programs; they keep no state
 * of their own between calls. The separator functions work purely through visibility, so a menu
 * can be tidied again whenever its items change. RunCommandLine takes its words from
 * CommandLineArguments and starts them detached, while ShellExecuteWait can also stay until the
 * program ends and return its exit code.
 */
#include "foundation/gui/window_helpers.h"

#include "foundation/files/wide_paths.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/clock/message_pump.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/menus.h"
#include "platform/win/window.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <system_error>

using namespace vcl;

TMenuItem* AddMenuItem(TMenuItem* Parent, const QString& Caption, int Tag, TNotifyEvent OnClick, int Index)
{
    // Parent becomes the owner. With a null Parent the item is neither owned nor inserted, and the
    // caller has to see to both.
    auto* item = new TMenuItem(Parent);
    item->SetCaption(Caption);
    item->Tag = Tag;
    item->OnClick = std::move(OnClick);
    if (Parent)
        Parent->Insert(Index, item);
    return item;
}

void ShowMenuSeparators(TMenuItem* Item, bool Recursive)
{
    if (!Item)
        return;
    for (int i = Item->Count() - 1; i >= 0; --i) {
        TMenuItem* child = Item->Items(i);
        if (child->IsLine())
            child->SetVisible(true);
        else if (Recursive && child->Count() > 0)
            ShowMenuSeparators(child, true);
    }
}

void TidyMenuSeparators(TMenuItem* Item, bool Recursive)
{
    if (!Item)
        return;
    const int count = Item->Count();
    // Lines hidden by an earlier run come back first, so the result depends only on which real
    // items are visible now.
    for (int i = 0; i < count; ++i)
        if (Item->Items(i)->IsLine())
            Item->Items(i)->SetVisible(true);
    // Going upwards, this is true while the nearest visible entry below is a line. In A, line,
    // hidden item, line, B the lower line stays and the upper one is hidden.
    bool lineBelow = false;
    for (int i = count - 1; i >= 0; --i) {
        TMenuItem* child = Item->Items(i);
        // Comes before the visibility test, so the submenu of a hidden item is tidied too.
        if (Recursive && child->Count() > 0)
            TidyMenuSeparators(child, true);
        if (!child->Visible())
            continue;
        if (!child->IsLine())
            lineBelow = false;
        else if (lineBelow)
            child->SetVisible(false);
        else
            lineBelow = true;
    }
    // The two loops strip the lines at the bottom and at the top, each stopping at the first
    // visible real item. When there is none, no line remains visible.
    for (int i = count - 1; i >= 0; --i) {
        TMenuItem* child = Item->Items(i);
        if (child->Visible() && !child->IsLine())
            break;
        child->SetVisible(false);
    }
    for (int i = 0; i < count; ++i) {
        TMenuItem* child = Item->Items(i);
        if (child->Visible() && !child->IsLine())
            break;
        child->SetVisible(false);
    }
}

TPopupMenu* TidyPopupMenuSeparators(TPopupMenu* Menu, bool Recursive)
{
    if (Menu)
        TidyMenuSeparators(Menu->Items(), Recursive);
    return Menu;
}

int MaxTextWidth(const TCanvas& Canvas, const QStringList& Strings)
{
    int widest = 0;
    for (const QString& line : Strings)
        widest = std::max(widest, Canvas.TextWidth(line));
    return widest;
}

QString SystemErrorText(int Code)
{
    return QString::fromStdString(std::system_category().message(Code));
}

QString LastErrorText()
{
    // errno is overwritten by later calls, so this must be asked right after the failure.
    return SystemErrorText(errno);
}

bool HasWindowStyle(win::HWND Window, std::uint32_t Style)
{
    if (!Window || !win::IsWindow(Window))
        return false;
    // All the bits of Style must be set, not just one of them.
    return (win::GetWindowLong(Window, win::GWL_STYLE) & Style) == Style;
}

void WindowFrameSize(const TForm* Window, QSize& Size)
{
    Size = Window ? QSize(Window->Width() - Window->ClientWidth(), Window->Height() - Window->ClientHeight())
                  : QSize();
}

void HideApplicationWindow()
{
    Application().SetTaskbarWindowVisible(false);
}

void ShowApplicationWindow()
{
    Application().SetTaskbarWindowVisible(true);
}

bool IsMouseButtonDown()
{
    return Input().MouseButtons() & (mbLeft | mbRight);
}

void ScrollNodeIntoView(TTreeView* Tree, TTreeNode* Node, bool Expand)
{
    if (!Tree || !Node || Tree->Count() < 4)
        return;
    if (Expand)
        Node->Expand();
    // A row is taken as the text height plus 2: a tree 200 high with text of 18 shows 10 rows.
    const int rows = Tree->Height() / (Tree->TextHeight(QStringLiteral("HeigypIT")) + 2);
    const TTreeNode* top = Tree->TopItem();
    const int topIndex = top ? top->AbsoluteIndex() : 0;
    const int index = Node->AbsoluteIndex();
    if (index >= topIndex && index < topIndex + rows)
        return;
    // Scrolls just far enough. With the top at 10 and 10 rows, node 25 moves the position by 25 -
    // 20 + 1 = 6 and becomes the last visible row; node 7 moves it by -3 and becomes the first.
    const int position = index < topIndex ? Tree->ScrollPos() - (topIndex - index)
                                          : Tree->ScrollPos() + (index - (topIndex + rows) + 1);
    Tree->SetScrollPos(std::max(position, 0));
    if (Tree->Widget())
        Tree->Widget()->repaint();
}

void CenterControl(const TControl* Parent, TControl* Control, bool InClient, bool Horizontal, bool Vertical)
{
    if (!Control)
        return;
    int left = Control->Left();
    int top = Control->Top();
    const int w = Control->Width();
    const int h = Control->Height();
    // Positions inside a parent count from its client corner, so its own Left and Top are not
    // added here; the next case, where both share one coordinate system, adds them. A control
    // larger than the client area stays at 0 and keeps its top-left corner in view.
    if (Parent && InClient) {
        const auto* windowed = dynamic_cast<const TWinControl*>(Parent);
        const int cw = windowed ? windowed->ClientWidth() : Parent->Width();
        const int ch = windowed ? windowed->ClientHeight() : Parent->Height();
        if (Horizontal)
            left = std::max(0, cw / 2 - w / 2);
        if (Vertical)
            top = std::max(0, ch / 2 - h / 2);
    } else if (Parent) {
        if (Horizontal)
            left = std::max(0, Parent->Left() + Parent->Width() / 2 - w / 2);
        if (Vertical)
            top = std::max(0, Parent->Top() + Parent->Height() / 2 - h / 2);
    } else {
        const int sw = ScreenWidth();
        const int sh = ScreenHeight();
        if (Horizontal)
            left = std::min(sw - w, std::max(0, sw / 2 - w / 2));
        if (Vertical)
            top = std::min(sh - h, std::max(0, sh / 2 - h / 2));
    }
    Control->SetBounds(left, top, w, h);
}

TMonitor MonitorAtPoint(int X, int Y)
{
    for (int i = 0; i < MonitorCount(); ++i) {
        const TMonitor m = Monitors(i);
        if (m.Left() < X && X < m.Left() + m.Width() && m.Top() < Y && Y < m.Top() + m.Height())
            return m;
    }
    // A point that no monitor claims gets the first one, so callers always have a monitor to work
    // with.
    return Monitors(0);
}

TMonitor MonitorOfControl(const TControl* Control)
{
    if (!Control)
        return Monitors(0);
    // The centre decides. Left and Top are used as screen coordinates, which suits a top-level
    // form rather than a nested control.
    return MonitorAtPoint(Control->Left() + Control->Width() / 2, Control->Top() + Control->Height() / 2);
}

int TotalMonitorWidth()
{
    int total = 0;
    for (int i = 0; i < MonitorCount(); ++i)
        total += Monitors(i).Width();
    return total;
}

bool RectsIntersect(const TRect& A, const TRect& B)
{
    // Strict, so rectangles that only touch do not intersect: for 0..10 and 10..20, 10 < 10 fails.
    // An empty rectangle intersects nothing.
    return std::max(A.Left, B.Left) < std::min(A.Right, B.Right)
        && std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

TRect InflateRectBy(TRect& Rect, int DX, int DY)
{
    // Changes the caller's rectangle as well as returning it; negative amounts shrink it.
    Rect = {Rect.Left - DX, Rect.Top - DY, Rect.Right + DX, Rect.Bottom + DY};
    return Rect;
}

TRect CenterRectIn(const TRect& Outer, const TRect& Inner)
{
    const int left = Outer.Width() / 2 - Inner.Width() / 2;
    const int top = Outer.Height() / 2 - Inner.Height() / 2;
    return Bounds(left, top, Inner.Width(), Inner.Height());
}

namespace {

bool isProgram(const QFileInfo& info)
{
    return info.isFile() && info.isExecutable();
}

}  // namespace

int ShellExecuteWait(const QString& /*Verb*/, const QString& File, const QString& Parameters,
                     const QString& Folder, int /*ShowCommand*/, bool Wait, bool ProcessMessages)
{
    const QFileInfo info(File);
    QString program = File;
    QStringList arguments = QProcess::splitCommand(Parameters);
    if (!isProgram(info)) {
        // A document or an address: the desktop's handler opens it.
        program = QStringLiteral("xdg-open");
        // Parameters are dropped here, as the handler is given the file alone.
        arguments = {File};
    }
    // Without waiting, 0 only means that the program was started, not how it ended.
    if (!Wait)
        return QProcess::startDetached(program, arguments, Folder) ? 0 : -1;
    QProcess process;
    process.setWorkingDirectory(Folder);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    // Waits in short slices so that messages can be handled in between. waitForFinished also
    // answers false for a process that has already ended, and the state test keeps that from
    // looping for ever.
    while (!process.waitForFinished(ProcessMessages ? 100 : 50)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (ProcessMessages)
            vcl::ProcessMessages();
    }
    return process.exitCode();
}

QStringList CommandLineArguments(const QString& Command, const QString& File)
{
    if (Command.size() < 3)
        return {};
    // %NAME% of a defined variable is replaced; anything else (the %1 placeholder) stays.
    QString expanded = Command;
    static const QRegularExpression variable(QStringLiteral("%([^%\\s]+)%"));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Matches are found in Command but replaced in expanded, so shift carries the difference in
    // length. In "%A%/x %B%" with a five-letter A, shift becomes 2 and %B%, found at 6, is
    // replaced at 8. Inserted values are not searched for variables again.
    QRegularExpressionMatchIterator it = variable.globalMatch(Command);
    qsizetype shift = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!environment.contains(m.captured(1)))
            continue;
        const QString value = environment.value(m.captured(1));
        expanded.replace(m.capturedStart() + shift, m.capturedLength(), value);
        shift += value.size() - m.capturedLength();
    }
    expanded.truncate(2047);
    // One split, before the file goes in: the file never meets the splitter.
    QStringList parts = QProcess::splitCommand(expanded);
    if (parts.isEmpty())
        return {};
    bool placed = false;
    for (QString& part : parts) {
        const qsizetype percent = part.indexOf(QLatin1Char('%'));
        if (percent < 0)
            continue;
        // Replaces the percent sign and the character after it, so "--in=%1" keeps its front part;
        // a percent sign at the end goes alone. Only the first placeholder is filled.
        part.replace(percent, std::min<qsizetype>(2, part.size() - percent), File);
        placed = true;
        break;
    }
    // A command without a placeholder gets the file as its last argument.
    if (!placed)
        parts.append(File);
    return parts;
}

void RunCommandLine(win::HWND /*Window*/, const QString& Command, const QString& File)
{
    QStringList parts = CommandLineArguments(Command, File);
    if (parts.isEmpty())
        return;
    // The first word is the program, so a program path with spaces has to be quoted in Command.
    const QString program = parts.takeFirst();
    QProcess::startDetached(program, parts, GetParentFolder(File, 1, false));
}
