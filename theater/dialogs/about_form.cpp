/*
 * Builds a dialog of fixed layout entirely in its constructor, from the program's global title,
 * version string and web address, so these have to be set before it is made. The controls are
 * created and filled first, then named, and only then handed to the text changer. After that the
 * only action of its own is the click on the address.
 */
#include "theater/dialogs/about_form.h"

#include "foundation/process/environment.h"
#include "foundation/process/languages.h"
#include "foundation/process/program_globals.h"
#include "online/services/web_browser.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"

#include <QPlainTextEdit>

TfrmAbout::TfrmAbout(vcl::TComponent* owner) : TForm(owner, QStringLiteral("TfrmAbout"))
{
    Name = QStringLiteral("frmAbout");
    SetCaption(QStringLiteral("About Zorvane"));
    SetClientSize(360, 240);
    // The constructor's argument makes the form the owner; SetParent is what places the control on
    // it.
    lblAppName = new vcl::TLabel(this);
    lblAppName->SetParent(this);
    lblAppName->SetBounds(12, 12, 336, 20);
    lblAppName->SetCaption(gWindowTitle);
    lblVersion = new vcl::TLabel(this);
    lblVersion->SetParent(this);
    lblVersion->SetBounds(12, 36, 336, 20);
    lblVersion->SetCaption(GetVersionString(true));
    lblWebsite = new vcl::TLabel(this);
    lblWebsite->SetParent(this);
    lblWebsite->SetBounds(12, 60, 336, 20);
    lblWebsite->SetCaption(gMakerWebsite);
    lblWebsite->SetCursor(vcl::crHandPoint);
    // Captures nothing: the address is read from the global at the moment of the click.
    lblWebsite->OnClick = [](vcl::TComponent*) { OpenUrlInBrowser(gMakerWebsite); };
    memCredits = new vcl::TMemo(this);
    memCredits->SetParent(this);
    memCredits->SetBounds(12, 86, 336, 108);
    // The list of libraries can be selected and copied but not edited.
    memCredits->Editor()->setReadOnly(true);
    memCredits->SetLines({QStringLiteral("Qt - the Qt Company and contributors"),
                          QStringLiteral("FFmpeg - the FFmpeg developers"),
                          QStringLiteral("PortAudio - Ross Bencina, Phil Burk and contributors"),
                          QStringLiteral("SQLite - public domain"),
                          QStringLiteral("libcurl - Daniel Stenberg and contributors"),
                          QStringLiteral("libjpeg-turbo - the libjpeg-turbo project"),
                          QStringLiteral("SoundTouch - Olli Parviainen"),
                          QStringLiteral("pugixml - Arseny Kapoulkine"),
                          QStringLiteral("zlib - Jean-loup Gailly and Mark Adler")});
    btnOk = new vcl::TButton(this);
    btnOk->SetParent(this);
    btnOk->SetBounds(140, 204, 80, 26);
    btnOk->SetCaption(QStringLiteral("Ok"));
    // Gives the button its modal result, so no click handler is needed here.
    btnOk->ModalResult = vcl::mrOk;
    // The names are set before the translation below, so that the controls already have them when
    // the text changer goes through the form.
    const std::pair<vcl::TComponent*, QString> names[] = {{lblAppName, QStringLiteral("lblAppName")},
                                                          {lblVersion, QStringLiteral("lblVersion")},
                                                          {lblWebsite, QStringLiteral("lblWebsite")},
                                                          {memCredits, QStringLiteral("memCredits")},
                                                          {btnOk, QStringLiteral("btnOk")}};
    for (const auto& [component, name] : names)
        component->Name = name;
    // Without a text changer the English captions set above stay.
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("abt_"));
}
