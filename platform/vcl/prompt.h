#pragma once

// The prompt seam: every question the program asks the user (message boxes, modal forms,
// pop-up menus, file, folder, colour and font dialogs) goes through the installed prompt. The
// real one shows Qt dialogs and blocks in their loops; ScriptedPrompt answers from a script
// and records what was asked, so tests never block on a dialog. Main thread only.

#include "platform/vcl/graphics.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace vcl {

class TForm;
class TMenuItem;
class TPopupMenu;

// MessageBox flags and answers, as the windows pass and test them.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

struct TFileDialogRequest {
    bool Save = false;
    QString Title;
    QString Filter;  // "Playlists (*.m3u)|*.m3u|All files|*" as the class library writes it
    QString InitialDir;
    QString FileName;
};

class TPrompt {
public:
    virtual ~TPrompt() = default;
    // One of the ID answers.
    virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    // Runs the form until it has a modal result or closes; returns the result.
    virtual int ShowModal(TForm& form) = 0;
    // The item chosen, nullptr when dismissed. The window system's menu fires the chosen item's
    // action before it returns, which clicks the item unless the menu runs inside
    // TPopupMenu::Popup (that clicks it once, after the menu closed); so a caller of its own never
    // clicks the returned item again.
    virtual TMenuItem* PopupMenu(TPopupMenu& menu, const TPoint& screenPos) = 0;
    // True with the chosen name in request.FileName.
    virtual bool FileDialog(TFileDialogRequest& request) = 0;
    virtual bool SelectDirectory(const QString& caption, QString& folder) = 0;
    virtual bool ChooseColor(TColor& color) = 0;
    // The colour dialog that reports the colour each time the user changes it, while it is
    // still open (a live preview); the chosen colour as ChooseColor. Without an override the
    // plain dialog runs and nothing is reported meanwhile.
    virtual bool ChooseColorLive(TColor& color, const std::function<void(TColor)>& changed)
    {
        (void)changed;
        return ChooseColor(color);
    }
    virtual bool ChooseFont(TFont& font) = 0;
    // The font dialog with an "Apply" button: each press hands the font shown to `apply` while
    // the dialog stays open; the chosen font as ChooseFont. Without an override the plain
    // dialog runs and nothing is applied meanwhile.
    virtual bool ChooseFontApply(TFont& font, const std::function<void(const TFont&)>& apply)
    {
        (void)apply;
        return ChooseFont(font);
    }
};

TPrompt& Prompt();
// Not owned; nullptr restores the real prompt.
void InstallPrompt(TPrompt* prompt);

// Answers from queues (an empty queue gives the cancel answer) and records every question.
// Installs itself while it lives.
class ScriptedPrompt final : public TPrompt {
public:
    ScriptedPrompt();
    ~ScriptedPrompt() override;
    ScriptedPrompt(const ScriptedPrompt&) = delete;
    ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

    struct Question {
        QString kind;  // "message", "modal", "popup", "file", "folder", "color", "font"
        QString text;  // the message, the form's name, the menu's name, the dialog's title
        QString caption;
        unsigned flags = 0;
        TPoint point;
    };
    const std::vector<Question>& Asked() const { return asked_; }

    std::deque<int> MessageAnswers;
    // Runs while each message box is open, before its answer is taken (a test acts there as
    // messages handled in the box's loop would).
    std::function<void()> OnMessageBox;
    // Each modal form is handed to the next function (which may fill its controls) and gets
    // its result; without one, mrCancel.
    std::deque<std::function<int(TForm&)>> ModalAnswers;
    // The name of the item to choose; empty dismisses the menu. The chosen item's action fires as
    // the window system's menu fires it.
    std::deque<QString> PopupAnswers;
    // Empty cancels.
    std::deque<QString> FileAnswers;
    std::deque<QString> FolderAnswers;
    std::deque<TColor> ColorAnswers;
    // The colours a live colour dialog passes through before its answer, one list a dialog.
    std::deque<std::vector<TColor>> ColorChanges;
    // Runs after each of those colours reached the caller, while the dialog still counts as open
    // (a test looks at the live preview there).
    std::function<void(TColor)> OnColorChanged;
    std::deque<TFont> FontAnswers;
    // The fonts an "Apply" font dialog applies before its answer, one list a dialog.
    std::deque<std::vector<TFont>> FontApplies;

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    int ShowModal(TForm& form) override;
    TMenuItem* PopupMenu(TPopupMenu& menu, const TPoint& screenPos) override;
    bool FileDialog(TFileDialogRequest& request) override;
    bool SelectDirectory(const QString& caption, QString& folder) override;
    bool ChooseColor(TColor& color) override;
    bool ChooseColorLive(TColor& color, const std::function<void(TColor)>& changed) override;
    bool ChooseFont(TFont& font) override;
    bool ChooseFontApply(TFont& font, const std::function<void(const TFont&)>& apply) override;

private:
    std::vector<Question> asked_;
};

}  // namespace vcl
