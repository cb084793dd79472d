#include "tests/tools/zv-dialog/remote.h"

#include "foundation/gui/shell_tree.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/std_controls.h"
#include "theater/dialogs/folder_browser.h"

#include "tests/support/event_pump.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

namespace zv::dialog {

namespace {

// How long a shot waits for the server to show what the dialog drew.
constexpr int kShotAgreeMs = 30000;

// The client area's top-left corner on the screen.
QPoint clientOrigin(const vcl::TForm& form)
{
    return form.ClientWidget()->mapToGlobal(QPoint(0, 0));
}

}  // namespace

void Print(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

Remote::Remote(const QString& shotsFolder)
    : shots_(shotsFolder), input_(std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read)),
      watch_(std::make_unique<QTimer>())
{
    QObject::connect(input_.get(), &QSocketNotifier::activated, input_.get(), [this] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input_->setEnabled(false);
            return;
        }
        pending_.append(buffer, qsizetype(got));
        // The window system's input that came before the command (a click, typed keys) may
        // still wait in the connection while standard input is served: it is handled first, so
        // that the answer shows what that input did.
        input_->setEnabled(false);
        QGuiApplication::sync();
        input_->setEnabled(true);
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
            pending_.remove(0, end + 1);
            command(line);
        }
    });
    watch_->setInterval(50);
    QObject::connect(watch_.get(), &QTimer::timeout, watch_.get(), [this] {
        QWindow* window = form_ ? form_->Widget()->windowHandle() : nullptr;
        if (!watch_->isActive() || !window || !window->isExposed())
            return;
        // Without a window manager nothing activates the window, and typed keys go nowhere:
        // it is asked for once, and the window is ready when it has the focus.
        if (!activationAsked_) {
            activationAsked_ = true;
            form_->Widget()->activateWindow();
        }
        if (!window->isActive())
            return;
        watch_->stop();
        const QPoint origin = clientOrigin(*form_);
        Print(QStringLiteral("ready %1 %2 %3 %4 %5")
                  .arg(name_)
                  .arg(origin.x())
                  .arg(origin.y())
                  .arg(form_->ClientWidth())
                  .arg(form_->ClientHeight()));
    });
}

Remote::~Remote() = default;

void Remote::Watch(vcl::TForm* form, const QString& name)
{
    form_ = form;
    name_ = name;
    activationAsked_ = false;
    watch_->start();
}

void Remote::AddCommand(const QString& name, std::function<void(const QString& argument)> handler)
{
    if (handler)
        commands_[name] = std::move(handler);
    else
        commands_.erase(name);
}

void Remote::command(const QString& line)
{
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (const auto own = commands_.find(verb); own != commands_.end()) {
        own->second(argument);
    } else if (verb == QLatin1String("state") && browser_) {
        Print(QStringLiteral("group ") + browser_->pnlScanInfo->Caption());
        Print(QStringLiteral("status ") + browser_->lblScanInfo2->Caption());
        Print(QStringLiteral("state end"));
    } else if (verb == QLatin1String("row") && browser_) {
        row(argument);
    } else if (verb == QLatin1String("shot") && form_ && !argument.isEmpty()
               && !argument.contains(QLatin1Char('/'))) {
        shot(argument);
    } else if (verb == QLatin1String("focus")) {
        focus();
    } else if (!verb.isEmpty()) {
        Print(QStringLiteral("unknown ") + line);
    }
}

void Remote::row(const QString& path)
{
    QTreeWidget* tree = browser_->DirTree->Tree();
    // A row below a listed folder is listed by opening that folder, as a click on its arrow does.
    browser_->DirTree->Expand(QFileInfo(path).path());
    QTreeWidgetItem* item = browser_->DirTree->FindRow(path);
    if (!item) {
        Print(QStringLiteral("row none"));
        return;
    }
    tree->scrollToItem(item);
    const TShellRowLook look = browser_->DirTree->RowLook(path);
    // The part of the row the tree shows: a row wider than the tree (a long path beside it)
    // reaches past the tree's right edge, where a click lands elsewhere.
    const QRect rect = tree->visualItemRect(item).intersected(tree->viewport()->rect());
    const QPoint at = tree->viewport()->mapToGlobal(rect.topLeft());
    Print(QStringLiteral("row bold=%1 color=%2 flags=%3 rect=%4,%5,%6,%7 selected=%8")
              .arg(look.Bold ? 1 : 0)
              .arg(look.FontColor == vcl::clNone ? QStringLiteral("none")
                                                 : vcl::ToQColor(look.FontColor).name())
              .arg(look.Flags)
              .arg(at.x())
              .arg(at.y())
              .arg(rect.width())
              .arg(rect.height())
              .arg(item->isSelected() ? 1 : 0));
}

void Remote::focus()
{
    const QWidget* widget = QApplication::focusWidget();
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    Print(QStringLiteral("focus %1 %2")
              .arg(widget ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("none"),
                   edit ? edit->text() : QString()));
}

void Remote::shot(const QString& name)
{
    QWidget* client = form_->ClientWidget();
    QImage painted;
    QImage shown;
    // The server shows a repaint once the window has handled what is pending and its drawing
    // went out: both pictures are taken again until they agree (bounded, so that a dialog that
    // never shows its drawing answers "differ").
    QElapsedTimer waited;
    waited.start();
    do {
        QGuiApplication::sync();
        painted = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint origin = clientOrigin(*form_);
        shown = client->screen()
                    ->grabWindow(0, origin.x(), origin.y(), painted.width(), painted.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
        if (shown == painted)
            break;
        zv::test::waitForEvents(20);
    } while (waited.elapsed() < kShotAgreeMs);
    QDir().mkpath(shots_);
    painted.save(QDir(shots_).filePath(name + QStringLiteral("-painted.png")));
    shown.save(QDir(shots_).filePath(name + QStringLiteral("-shown.png")));
    Print(QStringLiteral("shot %1 %2")
              .arg(name, shown == painted ? QStringLiteral("same") : QStringLiteral("differ")));
}

}  // namespace zv::dialog
