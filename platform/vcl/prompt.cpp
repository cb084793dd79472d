/*
 * Questions go to whichever TPrompt gPrompt points at, the static QtPrompt by default. QtPrompt
 * turns a request into a Qt dialog, menu or nested event loop, blocks until that ends, and writes
 * the caller's in-out argument only on acceptance. ScriptedPrompt opens nothing: it records the
 * question and pops the next answer from the matching queue through takeFront, giving the cancel
 * result when that queue is empty.
 */
#include "platform/vcl/prompt.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cmath>

namespace vcl {
namespace {

// "Text (*.a)|*.a|All|*" becomes Qt's "Text (*.a);;All (*)".
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Parts are read as label and pattern pairs, so a trailing label without patterns is dropped
    // and an empty filter gives an empty string.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces: "Audio|*.mp3;*.ogg" becomes "Audio (*.mp3 *.ogg)".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result.join(QStringLiteral(";;"));
}

TMenuItem* itemOfAction(TMenuItem* root, QAction* action)
{
    // A dismissed menu yields a null action; without this check it could match an item whose
    // Action() is null.
    if (!action)
        return nullptr;
    if (root->Action() == action)
        return root;
    for (int i = 0; i < root->Count(); ++i)
        if (TMenuItem* found = itemOfAction(root->Items(i), action))
            return found;
    return nullptr;
}

// A dialog of ours never opens behind a window of ours that stays on top (the to-go window): it
// would look as if the program froze. It then belongs to that window, which the window manager
// keeps it above, and stays on top itself.
void keepAboveOwnWindows(QWidget& dialog)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &dialog && window->isVisible()
            && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            // Reparenting replaces the window flags, so the dialog's own are passed along to keep
            // it a window. It also hides the widget, so call this before exec().
            dialog.setParent(window, dialog.windowFlags() | Qt::WindowStaysOnTopHint);
            return;
        }
    }
}

// Quits a modal form's loop when its window hides or goes, so the loop can check again why.
class ModalEnd final : public QObject {
public:
    // The loop must outlive this object, which keeps a reference to it; ShowModal declares the
    // loop first for that reason.
    ModalEnd(QWidget& window, QEventLoop& loop) : window_(&window), loop_(loop)
    {
        window.installEventFilter(this);
        // A window deleted outright may send no Hide event, so its destruction has to wake the
        // loop as well.
        connect(&window, &QObject::destroyed, &loop_, &QEventLoop::quit);
    }
    ~ModalEnd() override
    {
        // The QPointer is null if the window was destroyed while the loop ran.
        if (window_)
            window_->removeEventFilter(this);
    }
    ModalEnd(const ModalEnd&) = delete;
    ModalEnd& operator=(const ModalEnd&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide)
            loop_.quit();
        // The event is only observed; returning true would keep it from the window.
        return false;
    }

private:
    QPointer<QWidget> window_;
    QEventLoop& loop_;
};

class QtPrompt final : public TPrompt {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        QMessageBox box;
        keepAboveOwnWindows(box);
        box.setText(text);
        box.setWindowTitle(caption);
        // The high nibble picks the icon and the low one the buttons: 0x34 gives 0x30, a warning,
        // and 0x4, Yes and No.
        switch (flags & 0xF0) {
        case MB_ICONERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        switch (flags & 0xF) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        // Reached for Cancel. A box with a lone OK button reports OK on Escape, so it gives IDOK.
        default:
            return IDCANCEL;
        }
    }

    int ShowModal(TForm& form) override
    {
        QWidget* window = form.Widget();
        // Qt applies a modality change only when the window is next shown, so this comes before
        // Show().
        window->setWindowModality(Qt::ApplicationModal);
        form.SetModal(true);
        form.Show();
        // Ends when the form has a result, is closed, or the application ends. The loop sleeps
        // until an event comes: a result hides the form, and hiding wakes the loop, as does the
        // application's quit.
        QEventLoop loop;
        ModalEnd end(*window, loop);
        // The state is tested before the first exec(), so a form that closes itself while being
        // shown does not leave the loop waiting for a Hide that already happened. Each wake-up
        // tests it again.
        while (form.ModalResult() == mrNone && form.Showing() && !Application().Terminated())
            loop.exec();
        form.SetModal(false);
        form.Hide();
        window->setWindowModality(Qt::NonModal);
        // A form closed without a result counts as cancelled, so the caller does not get mrNone.
        return form.ModalResult() == mrNone ? mrCancel : form.ModalResult();
    }

    TMenuItem* PopupMenu(TPopupMenu& menu, const TPoint& screenPos) override
    {
        QMenu* qmenu = menu.Items()->SubMenu();
        if (!qmenu)
            return nullptr;
        // exec() returns the triggered QAction, which is mapped back to its item by walking the
        // menu tree.
        return itemOfAction(menu.Items(), qmenu->exec(screenPos));
    }

    bool FileDialog(TFileDialogRequest& request) override
    {
        // Qt takes one starting path: InitialDir when given, otherwise FileName.
        const QString folder = request.InitialDir.isEmpty() ? request.FileName : request.InitialDir;
        const QString chosen = request.Save
            ? QFileDialog::getSaveFileName(nullptr, request.Title, folder, qtFilter(request.Filter))
            : QFileDialog::getOpenFileName(nullptr, request.Title, folder, qtFilter(request.Filter));
        if (chosen.isEmpty())
            return false;
        request.FileName = chosen;
        return true;
    }

    bool SelectDirectory(const QString& caption, QString& folder) override
    {
        // The incoming folder is where the dialog starts; it is overwritten only after acceptance.
        QFileDialog dialog(nullptr, caption, folder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        keepAboveOwnWindows(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        folder = dialog.selectedFiles().constFirst();
        return !folder.isEmpty();
    }

    bool ChooseColor(TColor& color) override
    {
        const QColor chosen = QColorDialog::getColor(ToQColor(color));
        // QColorDialog reports cancelling as an invalid colour.
        if (!chosen.isValid())
            return false;
        color = FromQColor(chosen);
        return true;
    }

    bool ChooseColorLive(TColor& color, const std::function<void(TColor)>& changed) override
    {
        QColorDialog dialog(ToQColor(color));
        QObject::connect(&dialog, &QColorDialog::currentColorChanged, &dialog,
                         [&changed](const QColor& current) {
                             // Previewed colours go only to the callback. After a cancel, color
                             // still holds the value passed in, from which a caller can undo its
                             // preview.
                             if (changed && current.isValid())
                                 changed(FromQColor(current));
                         });
        if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
            return false;
        color = FromQColor(dialog.selectedColor());
        return true;
    }

    // The null callback leaves out the Apply button.
    bool ChooseFont(TFont& font) override { return ChooseFontApply(font, nullptr); }

    bool ChooseFontApply(TFont& font, const std::function<void(const TFont&)>& apply) override
    {
        QFontDialog dialog(font.ToQFont());
        if (apply) {
            // The button is added to the dialog's own button box, which takes ownership. Should
            // the lookup find no box, the dialog still runs, without Apply.
            if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
                QPushButton* applyButton = buttons->addButton(QDialogButtonBox::Apply);
                QObject::connect(applyButton, &QPushButton::clicked, &dialog,
                                 [&] { apply(FromQFont(dialog.currentFont(), font)); });
            }
        }
        if (dialog.exec() != QDialog::Accepted)
            return false;
        font = FromQFont(dialog.selectedFont(), font);
        return true;
    }
};

QtPrompt gQtPrompt;
// Never null, because InstallPrompt turns nullptr into the Qt prompt; Prompt() relies on this.
TPrompt* gPrompt = &gQtPrompt;

// Leaves value untouched when the queue is empty, so callers preload it with their fallback or
// pass the caller's own variable.
template <typename T>
bool takeFront(std::deque<T>& queue, T& value)
{
    if (queue.empty())
        return false;
    value = queue.front();
    queue.pop_front();
    return true;
}

}  // namespace

TPrompt& Prompt()
{
    return *gPrompt;
}

void InstallPrompt(TPrompt* prompt)
{
    gPrompt = prompt ? prompt : &gQtPrompt;
}

ScriptedPrompt::ScriptedPrompt()
{
    InstallPrompt(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    // This restores the Qt prompt, not whichever prompt was installed before, so scripted prompts
    // do not nest.
    InstallPrompt(nullptr);
}

int ScriptedPrompt::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    asked_.push_back({QStringLiteral("message"), text, caption, flags, {}});
    // The question is already recorded and the answer not yet taken, so the callback can inspect
    // Asked() or still push an answer. A message box it raises itself takes the front answer
    // first.
    if (OnMessageBox)
        OnMessageBox();
    int answer = IDCANCEL;
    takeFront(MessageAnswers, answer);
    return answer;
}

int ScriptedPrompt::ShowModal(TForm& form)
{
    asked_.push_back({QStringLiteral("modal"), form.Name, form.Caption(), 0, {}});
    std::function<int(TForm&)> answer;
    // The function is popped before it runs, so a modal form opened inside it uses the next entry.
    // With an empty queue the form's modal state and result stay unchanged.
    if (!takeFront(ModalAnswers, answer))
        return mrCancel;
    form.SetModal(true);
    const int result = answer(form);
    form.SetModal(false);
    form.SetModalResult(result);
    return result;
}

TMenuItem* ScriptedPrompt::PopupMenu(TPopupMenu& menu, const TPoint& screenPos)
{
    asked_.push_back({QStringLiteral("popup"), menu.Name, QString(), 0, screenPos});
    QString name;
    if (!takeFront(PopupAnswers, name) || name.isEmpty())
        return nullptr;
    TMenuItem* chosen = menu.Items()->FindByName(name);
    // A name that matches no item ends like a dismissal, with nullptr and nothing triggered.
    if (chosen)
        chosen->Action()->trigger();
    return chosen;
}

bool ScriptedPrompt::FileDialog(TFileDialogRequest& request)
{
    // The filter is stored as the caption, and flags is 1 for saving and 0 for opening.
    asked_.push_back({QStringLiteral("file"), request.Title, request.Filter, request.Save ? 1u : 0u, {}});
    QString name;
    if (!takeFront(FileAnswers, name) || name.isEmpty())
        return false;
    request.FileName = name;
    return true;
}

bool ScriptedPrompt::SelectDirectory(const QString& caption, QString& folder)
{
    // Here the caption field holds the starting folder.
    asked_.push_back({QStringLiteral("folder"), caption, folder, 0, {}});
    QString chosen;
    if (!takeFront(FolderAnswers, chosen) || chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}

bool ScriptedPrompt::ChooseColor(TColor& color)
{
    // The colour passed in is recorded in flags, before an answer can overwrite it.
    asked_.push_back({QStringLiteral("color"), QString(), QString(), color, {}});
    return takeFront(ColorAnswers, color);
}

bool ScriptedPrompt::ChooseColorLive(TColor& color, const std::function<void(TColor)>& changed)
{
    asked_.push_back({QStringLiteral("color"), QString(), QString(), color, {}});
    std::vector<TColor> steps;
    // One list is used up per dialog, even if changed is empty. With two steps queued and no
    // ColorAnswers, both are reported, then the call returns false and color is unchanged.
    takeFront(ColorChanges, steps);
    for (const TColor step : steps) {
        if (changed)
            changed(step);
        if (OnColorChanged)
            OnColorChanged(step);
    }
    return takeFront(ColorAnswers, color);
}

bool ScriptedPrompt::ChooseFont(TFont& font)
{
    asked_.push_back({QStringLiteral("font"), font.Name, QString(), 0, {}});
    return takeFront(FontAnswers, font);
}

bool ScriptedPrompt::ChooseFontApply(TFont& font, const std::function<void(const TFont&)>& apply)
{
    std::vector<TFont> applied;
    // The list is popped before apply is tested, so it is used up either way. The fonts are
    // applied before ChooseFont records the question, so the callback does not yet find it in
    // Asked().
    if (takeFront(FontApplies, applied) && apply)
        for (const TFont& each : applied)
            apply(each);
    return ChooseFont(font);
}

}  // namespace vcl
