/*
 * Edits a text in a memo with two helper buttons, each of which reads the whole text, changes it
 * and puts it back. EditText is the way in: it loads the text, runs the form modally and hands the
 * result back only on Ok.
 */
#include "theater/dialogs/edit_text_form.h"

#include "foundation/process/languages.h"
#include "foundation/text/text_utils.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"

#include <QPlainTextEdit>

QString RemoveLineBreaks(QString text)
{
    // One pass takes one blank after each break, so the loop repeats until none is left: "\n  b"
    // becomes "\n b", then "\nb". Lines holding only blanks thus become empty ones, which the next
    // step can join.
    for (const QString& blankAfter : {QStringLiteral("\r "), QStringLiteral("\n ")}) {
        while (text.contains(blankAfter))
            text.replace(blankAfter, blankAfter.left(1));
    }
    // The order matters: "a\n\n\n\nb" first becomes "a\r\n\r\nb", and the last pattern reduces
    // that to "a\r\nb". A single break stays.
    for (const QString& doubled :
         {QStringLiteral("\r\r"), QStringLiteral("\n\n"), QStringLiteral("\r\n\r\n")})
        text.replace(doubled, QStringLiteral("\r\n"));
    return text;
}

TfrmEditText::TfrmEditText(vcl::TComponent* owner) : TForm(owner, QStringLiteral("TfrmEditText"))
{
    Name = QStringLiteral("frmEditText");
    SetCaption(QStringLiteral("Edit Lyrics"));
    SetClientSize(335, 250);
    memText = new vcl::TMemo(this);
    memText->SetParent(this);
    memText->SetBounds(4, 4, 327, 206);
    const auto button = [this](int left, const QString& caption) {
        auto* b = new vcl::TButton(this);
        b->SetParent(this);
        b->SetBounds(left, 216, 78, 26);
        b->SetCaption(caption);
        return b;
    };
    btnLowercase = button(4, QStringLiteral("All Lowercase"));
    btnRemoveLineBreaks = button(86, QStringLiteral("Remove Line Breaks"));
    btnSave = button(168, QStringLiteral("Save"));
    btnCancel = button(250, QStringLiteral("Cancel"));
    btnSave->ModalResult = vcl::mrOk;
    btnCancel->ModalResult = vcl::mrCancel;
    btnLowercase->OnClick = [this](vcl::TComponent*) { btnLowercaseClick(); };
    btnRemoveLineBreaks->OnClick = [this](vcl::TComponent*) { btnRemoveLineBreaksClick(); };
    const std::pair<vcl::TComponent*, QString> names[]
        = {{memText, QStringLiteral("memText")},
           {btnLowercase, QStringLiteral("btnLowercase")},
           {btnRemoveLineBreaks, QStringLiteral("btnRemoveLineBreaks")},
           {btnSave, QStringLiteral("btnSave")},
           {btnCancel, QStringLiteral("btnCancel")}};
    for (const auto& [component, name] : names)
        component->Name = name;
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("fet_"));
}

QString TfrmEditText::Text() const
{
    return memText->Editor()->toPlainText();
}

void TfrmEditText::SetText(const QString& text)
{
    // Setting the whole text also clears the editor's undo history, so a helper button's change
    // cannot be undone there.
    memText->Editor()->setPlainText(text);
}

void TfrmEditText::btnLowercaseClick()
{
    SetText(SentenceCase(Text()));
}

void TfrmEditText::btnRemoveLineBreaksClick()
{
    SetText(RemoveLineBreaks(Text()));
}

bool TfrmEditText::EditText(QString& text, const vcl::TFont* font, int height, int width)
{
    // The font's face and size; the memo keeps the window text colour of its palette.
    if (font)
        memText->Editor()->setFont(font->ToQFont());
    SetText(text);
    // A value of -1 keeps that side as it is. The second call reads Width() after the first, so
    // both sizes hold: 400 wide and 300 high give a form of 430 by 370.
    if (width != -1)
        SetBounds(Left(), Top(), width + 30, Height());
    if (height != -1)
        SetBounds(Left(), Top(), Width(), height + 70);
    if (ShowModal() != vcl::mrOk)
        return false;
    text = Text();
    return true;
}
