#include "tests/tools/zv-view/commands.h"

#include "drawing/elems.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/view_host.h"
#include "tests/tools/zv-view/shown_views.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QSocketNotifier>
#include <QWindow>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace zv::view {
namespace {

// How long the X server may take to show the window or its latest present.
constexpr int kServerWaitMs = 10000;

QString rectText(const vcl::TRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

void printElem(const zv::test::ViewHost& host, const TElem& elem)
{
    Print(QStringLiteral("elem %1 value=0x%2 param=0x%3 id=%4 menu=%5 click=%6 repeat=%7")
              .arg(rectText(elem.Rect))
              .arg(quintptr(elem.Value), 0, 16)
              .arg(quintptr(elem.Param), 0, 16)
              .arg(elem.Id)
              .arg(host.MenuName(elem.PopupMenu))
              .arg(elem.OnMouseDown ? 1 : 0)
              .arg(elem.RepeatDelay));
}

void printElems(const zv::test::ViewHost& host)
{
    for (int i = 0; i < gElemManager->PoolIndex; ++i)
        printElem(host, *gElemManager->PoolSlot(i));
    for (const TElemList* list : gElemManager->ElemLists) {
        for (int i = 0; i < list->Count(); ++i)
            printElem(host, *list->GetElem(i));
    }
    Print(QStringLiteral("elems end"));
}

// Saves the front picture and what the server shows of the surface, once they agree or the
// server had its time.
void shot(zv::test::ViewHost& host, const QString& name, const QString& folder)
{
    vcl::TOwnerDrawSurface& surface = host.Surface();
    const QImage painted = surface.Front().convertToFormat(QImage::Format_RGB32);
    QImage shown;
    zv::test::pumpUntil(
        [&] {
            const QPoint origin = surface.mapToGlobal(QPoint(0, 0));
            shown = surface.screen()
                        ->grabWindow(0, origin.x(), origin.y(), painted.width(), painted.height())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
            return shown == painted;
        },
        kServerWaitMs);
    QDir().mkpath(folder);
    painted.save(QDir(folder).filePath(name + QStringLiteral("-painted.png")));
    shown.save(QDir(folder).filePath(name + QStringLiteral("-shown.png")));
    Print(QStringLiteral("shot %1 %2")
              .arg(name, shown == painted ? QStringLiteral("same") : QStringLiteral("differ")));
}

// The items of the pop-up menu the X server shows, each "popup L,T,R,B CAPTION" in the
// surface's coordinates, then "popup end"; false, printing nothing, while none shows.
bool printPopup(zv::test::ViewHost& host)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->windowHandle() || !menu->windowHandle()->isExposed())
        return false;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QRect r = menu->actionGeometry(action);
        const QPoint topLeft = host.Surface().mapFromGlobal(menu->mapToGlobal(r.topLeft()));
        Print(QStringLiteral("popup %1,%2,%3,%4 %5")
                  .arg(topLeft.x())
                  .arg(topLeft.y())
                  .arg(topLeft.x() + r.width())
                  .arg(topLeft.y() + r.height())
                  .arg(action->text()));
    }
    Print(QStringLiteral("popup end"));
    return true;
}

// The value of KEY in a view's state line ("key=value" words), empty when it has none.
QString stateValue(const QString& state, const QString& key)
{
    const QRegularExpression pattern(QStringLiteral("(?:^| )%1=(\\S+)").arg(QRegularExpression::escape(key)));
    const QRegularExpressionMatch match = pattern.match(state);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

void Print(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int Run(zv::test::ViewHost& host, ShownView& view, const QString& shotsFolder)
{
    vcl::TForm& form = host.Form();
    form.Show();
    if (!zv::test::pumpUntil(
            [&] { return form.Widget()->windowHandle() && form.Widget()->windowHandle()->isExposed(); },
            kServerWaitMs)) {
        std::fputs("the window was never shown\n", stderr);
        return 1;
    }
    // Without a window manager (Xvfb) nothing activates the window, and the views ignore the
    // mouse of an inactive program.
    form.Widget()->activateWindow();
    zv::test::pumpUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
                        kServerWaitMs);
    host.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const QPoint origin = host.Surface().mapToGlobal(QPoint(0, 0));
    Print(QStringLiteral("ready %1 %2 %3 %4")
              .arg(origin.x())
              .arg(origin.y())
              .arg(host.Surface().width())
              .arg(host.Surface().height()));

    QEventLoop loop;
    form.OnClose = [&loop](vcl::TComponent*, vcl::TCloseAction&) { loop.quit(); };
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // "await KEY VALUE": the answer waits until the view's state holds it, which is checked each
    // time the program has handled everything pending (input, timers) and is about to wait.
    std::optional<std::pair<QString, QString>> awaited;
    const auto answerAwaited = [&] {
        if (awaited && stateValue(view.State(), awaited->first) == awaited->second) {
            Print(QStringLiteral("awaited %1 %2").arg(awaited->first, awaited->second));
            awaited.reset();
        }
    };
    // "popup": answered once a pop-up menu shows (it opens within a click's handling).
    bool popupAsked = false;
    const auto answerPopup = [&] {
        if (popupAsked && printPopup(host))
            popupAsked = false;
    };
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &input,
                     answerAwaited);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &input,
                     answerPopup);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            loop.quit();
            return;
        }
        pending.append(buffer, qsizetype(got));
        // The window system's input that came before the command (a drag's last moves, its
        // release) may still wait in the connection while standard input is served: it is
        // handled first, so that the answer shows what that input did.
        input.setEnabled(false);
        QGuiApplication::sync();
        input.setEnabled(true);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            const QString command = line.section(QLatin1Char(' '), 0, 0);
            const QString argument = line.section(QLatin1Char(' '), 1).trimmed();
            if (command == QLatin1String("shot") && !argument.isEmpty()
                && !argument.contains(QLatin1Char('/')))
                shot(host, argument, shotsFolder);
            else if (command == QLatin1String("elems"))
                printElems(host);
            else if (command == QLatin1String("popup")) {
                popupAsked = true;
                answerPopup();
            } else if (command == QLatin1String("state"))
                Print(QStringLiteral("state ") + view.State());
            else if (command == QLatin1String("await") && argument.contains(QLatin1Char(' '))) {
                awaited = std::pair(argument.section(QLatin1Char(' '), 0, 0),
                                    argument.section(QLatin1Char(' '), 1).trimmed());
                answerAwaited();
            } else if (command == QLatin1String("quit"))
                loop.quit();
            else if (view.Command(command, argument))
                host.RedrawScreen(TTheaterViewServices::kRedrawNormal);
            else if (!command.isEmpty())
                Print(QStringLiteral("unknown ") + line);
        }
    });
    loop.exec();
    form.OnClose = nullptr;
    return 0;
}

}  // namespace zv::view
