/*
 * Builds a six-page modal set-up wizard and passes its choices on to the theater's services, the
 * tray and the settings. The constructor creates all the controls up front; Execute then loads
 * translated texts and the last.fm state, runs the window and applies the choices in FormClose.
 * The current page number is kept in btnDone's Tag, which showPage writes and PageIndex reads.
 * Colour scheme, notifications and the last.fm check boxes are also passed on at the click, while
 * the search toggles and the hotkey scheme wait for FormClose.
 */
#include "theater/dialogs/hello_form.h"

#include "covers/manager/album_bitmaps.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/languages.h"
#include "foundation/system/settings_store.h"
#include "online/services/scrobbler.h"
#include "online/services/web_browser.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/placed_control.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"
#include "theater/dialogs/theater_dialog_services.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The order matters: ValidateLastFm shows entry 0 for a missing username and entry 1 for a missing
// password.
QStringList builtInHelloStrings()
{
    return {QStringLiteral("Please enter your username or disable support for last.fm"),
            QStringLiteral("Please enter your password or disable support for last.fm")};
}

// A flat list of pairs, each action followed by its key, so a new entry must add two strings. The
// built-in list has 15 pairs, 30 strings.
QStringList builtInHotkeyStrings()
{
    QStringList texts {QStringLiteral("Next Track"),     QStringLiteral("Arrow Right"),
                       QStringLiteral("Previous Track"), QStringLiteral("Arrow Left"),
                       QStringLiteral("Play/Pause"),     QStringLiteral("Space")};
    for (int rating = 1; rating <= 5; ++rating)
        texts << QStringLiteral("Song Rating %1").arg(rating) << QString::number(rating);
    texts << QStringLiteral("Mute/Unmute") << QStringLiteral("0") << QStringLiteral("Volume Up")
          << QStringLiteral("+") << QStringLiteral("Volume Down") << QStringLiteral("-")
          << QStringLiteral("Show Track Info") << QStringLiteral("I") << QStringLiteral("Show Mini Player")
          << QStringLiteral("F9") << QStringLiteral("Show Theater") << QStringLiteral("Page Down")
          << QStringLiteral("Hide Theater") << QStringLiteral("Page Up");
    return texts;
}

// Three blocks of "action=keys" lines that HotkeysText picks by index: 0 and 1 together are the
// Zorvane scheme, 2 is the Winamp scheme. A language file's version must keep this order.
QStringList builtInHotkeyKeysText()
{
    const QStringList ctrlAlt {
        QStringLiteral("play/pause=Ctrl+Alt+Space"),     QStringLiteral("next track=Ctrl+Alt+Right"),
        QStringLiteral("previous track=Ctrl+Alt+Left"),  QStringLiteral("volume up=Ctrl+Alt+NUM PLUS"),
        QStringLiteral("volume down=Ctrl+Alt+Num -"),    QStringLiteral("mute/unmute=Ctrl+Alt+0"),
        QStringLiteral("show/hide theater=Ctrl+Alt+F8"), QStringLiteral("launch mini-player=Ctrl+Alt+F9")};
    QStringList more {QStringLiteral("track info=Ctrl+Alt+I")};
    // arg() replaces both %1 markers with the same number, so rating 3 gives "song rating
    // 3=Ctrl+Alt+3".
    for (int rating = 1; rating <= 5; ++rating)
        more.append(QStringLiteral("song rating %1=Ctrl+Alt+%1").arg(rating));
    const QStringList winamp {
        QStringLiteral("play=Ctrl+Alt+Insert"),          QStringLiteral("pause=Ctrl+Alt+Home"),
        QStringLiteral("next track=Ctrl+Alt+Page Down"), QStringLiteral("previous track=Ctrl+Alt+Page Up"),
        QStringLiteral("skip forward=Ctrl+Alt+Right"),   QStringLiteral("skip backward=Ctrl+Alt+Left"),
        QStringLiteral("volume up=Ctrl+Alt+Up"),         QStringLiteral("volume down=Ctrl+Alt+Down")};
    return {ctrlAlt.join(kCrLf), more.join(kCrLf), winamp.join(kCrLf) + kCrLf};
}

// The wizard's pictures are in the graphics folder; a missing one leaves its place empty.
void loadPicture(vcl::TImage* image, const QString& name)
{
    image->LoadFromFile(gGraphicsDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The language file's version of the array where it has one.
void loadArray(const QString& name, QStringList& texts)
{
    // Without a text changer the built-in English stays. The last argument is the array's highest
    // index, 1 for the two hello strings, so the array must be filled before the call.
    if (gControlTextChanger)
        gControlTextChanger->GetTexts(name, texts, int(texts.size()) - 1);
}

}  // namespace

// The index is the tag of the scheme's picture and radio button. SchemeChosen takes the name from
// here and not from the radio's caption, so a translated caption doesn't change the name passed
// on.
const std::array<QString, 4> TfrmHello::kSchemeNames {QStringLiteral("Mirror"), QStringLiteral("Snow White"),
                                                      QStringLiteral("Candy-Store"),
                                                      QStringLiteral("Ocean Twilight")};

// The services are held by reference and must outlive the form. The arrays start with the built-in
// English, and FormShow replaces them where a translation exists.
TfrmHello::TfrmHello(vcl::TComponent* owner, TTheaterDialogServices& services)
    : TForm(owner, QStringLiteral("TfrmHello")), gAHelloStrings(builtInHelloStrings()),
      gAHotkeyStrings(builtInHotkeyStrings()), gAHotkeyKeysText(builtInHotkeyKeysText()), services_(services)
{
    Name = QStringLiteral("frmHello");
    SetBorderStyle(vcl::bsNone);
    SetClientSize(450, 240);
    // Width and Height are read after SetClientSize, so the final size is centred: a 450 wide
    // window on a 1920 wide screen starts at x = 735.
    SetBounds((vcl::ScreenWidth() - Width()) / 2, (vcl::ScreenHeight() - Height()) / 2, Width(), Height());
    createPages();
    OnCloseQuery = [this](vcl::TComponent*, bool& allow) { allow = FormCloseQuery(); };
}

// Creates every control once. The other methods use the control pointers without null checks, so
// nothing may call them before this has finished.
void TfrmHello::createPages()
{
    // The frame is one pixel larger than the pages on each side: it spans x 7 to 443, the panels 8
    // to 442.
    shpFrame = placed(this, new vcl::TShape(this), 7, 7, 436, 190);
    for (int i = 0; i < kPageCount; ++i) {
        Pages[size_t(i)] = placed(this, new vcl::TPanel(this), 8, 8, 434, 188);
        Pages[size_t(i)]->SetVisible(i == 0);
    }
    // The page titles are the language file's texts, which write a shown "&" as "&&".
    const auto title = [this](int page, const QString& caption, const QString& name) {
        auto* label = placed(Pages[size_t(page)], new vcl::TLabel(this), 8, 8, 418, 20);
        label->SetShowAccelChar(true);
        label->SetCaption(caption);
        label->Name = name;
    };
    // A page's read-only text below its title.
    const auto text = [this](int page, const QStringList& lines) {
        auto* memo = placed(Pages[size_t(page)], new vcl::TMemo(this), 8, 32, 418, 148);
        memo->Editor()->setReadOnly(true);
        memo->SetLines(lines);
        return memo;
    };
    title(0, QStringLiteral("Welcome to Zorvane"), QStringLiteral("lblWelcome"));
    memWelcome
        = text(0,
               {QStringLiteral("Zorvane plays and manages your music collection."),
                QStringLiteral("The next pages set up what most people want from the start:"),
                QStringLiteral("searches on the internet, notifications and hotkeys, colours and"),
                QStringLiteral("your last.fm account. Everything can be changed later in the options.")});
    title(1, QStringLiteral("Activate Automatic Internet Search"), QStringLiteral("lblSearch"));
    sbAlbumArt = placed(Pages[1], new vcl::TSpeedButton(this), 8, 40, 120, 28, QStringLiteral("Album-Art"));
    sbLyrics = placed(Pages[1], new vcl::TSpeedButton(this), 136, 40, 120, 28, QStringLiteral("Lyrics"));
    sbArtistInfos
        = placed(Pages[1], new vcl::TSpeedButton(this), 264, 40, 120, 28, QStringLiteral("Artist-Infos"));
    // All three start pressed. FormClose reads the album art and lyrics toggles as they stand, so
    // a user who just pages through leaves with both of those searches on.
    for (vcl::TSpeedButton* toggle : {sbAlbumArt, sbLyrics, sbArtistInfos})
        toggle->SetDown(true);

    title(2, QStringLiteral("Track Notifications && Desktop-wide Hotkeys "),
          QStringLiteral("lblNotifications"));
    cbNotifications = placed(Pages[2], new vcl::TCheckBox(this), 8, 36, 300, 20,
                             QStringLiteral("Enable Track Notifications"));
    cbNotifications->OnClick = [this](vcl::TComponent*) { cbNotificationsClick(); };
    cbHotkeys = placed(Pages[2], new vcl::TCheckBox(this), 8, 62, 300, 20,
                       QStringLiteral("Enable Desktop-wide Hotkeys"));
    // Checked before OnClick is connected, because cbHotkeysClick uses the two scheme radios,
    // which are created further down.
    cbHotkeys->SetChecked(true);
    cbHotkeys->OnClick = [this](vcl::TComponent*) { cbHotkeysClick(); };
    rbZorvaneScheme
        = placed(Pages[2], new vcl::TRadioButton(this), 28, 86, 200, 20, QStringLiteral("Zorvane Scheme"));
    // One of the two radios has to be the default; HotkeysText and FormClose test just
    // rbWinampScheme and take everything else as Zorvane.
    rbZorvaneScheme->SetChecked(true);
    rbWinampScheme
        = placed(Pages[2], new vcl::TRadioButton(this), 28, 108, 200, 20, QStringLiteral("Winamp Scheme"));
    btnViewHotkeys
        = placed(Pages[2], new vcl::TButton(this), 240, 96, 120, 24, QStringLiteral("View Hotkeys..."));
    btnViewHotkeys->OnClick = [this](vcl::TComponent*) { btnViewHotkeysClick(); };

    title(3, QStringLiteral("Here you can choose a color scheme you like"), QStringLiteral("lblSchemes"));
    static const std::array<QString, 4> pictures {
        QStringLiteral("SchemeMirror"), QStringLiteral("SchemeSnowWhite"), QStringLiteral("SchemeCandyStore"),
        QStringLiteral("SchemeOceanTwilight")};
    // The columns start at x = 4, 106, 208 and 310. The last radio is 124 wide and so ends at 434,
    // exactly the page's width.
    for (int tag = 0; tag < 4; ++tag) {
        // Each name starts under its picture; the last, the longest, may use the page's width.
        auto* picture = placed(Pages[3], new vcl::TImage(this), 4 + tag * 102, 36, 96, 108);
        picture->Tag = tag;
        picture->SetCursor(vcl::crHandPoint);
        loadPicture(picture, pictures[size_t(tag)]);
        // Picture and radio button share SchemeChosen, so a click on the picture also checks the
        // radio below it. The tag is captured by value because the loop variable is gone by the
        // time of the click.
        picture->OnClick = [this, tag](vcl::TComponent*) { SchemeChosen(tag); };
        imgSchemes[size_t(tag)] = picture;
        auto* radio = placed(Pages[3], new vcl::TRadioButton(this), 4 + tag * 102, 150, tag < 3 ? 102 : 124,
                             20, kSchemeNames[size_t(tag)]);
        radio->Tag = tag;
        radio->OnClick = [this, tag](vcl::TComponent*) { SchemeChosen(tag); };
        rbSchemes[size_t(tag)] = radio;
    }
    rbSchemes[0]->SetChecked(true);

    title(4, QStringLiteral("Enable support for 'last.fm'"), QStringLiteral("lblLastFm"));
    imgLastFm = placed(Pages[4], new vcl::TImage(this), 306, 36, 120, 40);
    imgLastFm->SetCursor(vcl::crHandPoint);
    loadPicture(imgLastFm, QStringLiteral("LastFm"));
    imgLastFm->OnClick = [](vcl::TComponent*) { OpenUrlInBrowser(QStringLiteral("https://www.last.fm")); };
    cbLastFm = placed(Pages[4], new vcl::TCheckBox(this), 8, 36, 290, 20,
                      QStringLiteral("Enable last.fm support"));
    cbLastFm->OnClick = [this](vcl::TComponent*) { cbLastFmClick(); };
    lblUser = placed(Pages[4], new vcl::TLabel(this), 8, 64, 80, 20, QStringLiteral("Username:"));
    eUser = placed(Pages[4], new vcl::TEdit(this), 92, 62, 200, 22);
    lblPassword = placed(Pages[4], new vcl::TLabel(this), 8, 90, 80, 20, QStringLiteral("Password:"));
    ePassword = placed(Pages[4], new vcl::TEdit(this), 92, 88, 200, 22);
    ePassword->Edit()->setEchoMode(QLineEdit::Password);
    // Editing either field clears the last validation message. The handler looks lblError up when
    // it runs, so the label may be created below, but it must exist before FormShow fills the
    // edits.
    for (vcl::TEdit* edit : {eUser, ePassword})
        edit->OnChange = [this](vcl::TComponent*) { lblError->SetCaption(QString()); };
    cbUsePlayer = placed(Pages[4], new vcl::TCheckBox(this), 8, 118, 420, 20,
                         QStringLiteral("Use last.fm player for track submissions (instead of Zorvane)"));
    // Shares the handler of cbLastFm, so a change here also reaches the scrobbler at once.
    cbUsePlayer->OnClick = [this](vcl::TComponent*) { cbLastFmClick(); };
    lblError = placed(Pages[4], new vcl::TLabel(this), 8, 146, 420, 20);

    title(5, QStringLiteral("Congratulations"), QStringLiteral("lblCongratulations"));
    memCongratulations
        = text(5,
               {QStringLiteral("Zorvane is set up. Click \"Done\" to start."),
                QStringLiteral("Next, add the folders that hold your music in the library manager,"),
                QStringLiteral("and Zorvane reads them into its library.")});

    btnPrevious = placed(this, new vcl::TButton(this), 180, 206, 84, 26, QStringLiteral("<< Previous"));
    btnPrevious->SetEnabled(false);
    btnPrevious->OnClick = [this](vcl::TComponent*) { btnPreviousClick(); };
    btnNext = placed(this, new vcl::TButton(this), 270, 206, 84, 26, QStringLiteral("Next >>"));
    btnNext->OnClick = [this](vcl::TComponent*) { btnNextClick(); };
    btnDone = placed(this, new vcl::TButton(this), 360, 206, 84, 26, QStringLiteral("Done"));
    btnDone->SetVisible(false);
    // Ends the modal run. The button is visible on the last page alone, where FormCloseQuery lets
    // the window close.
    btnDone->ModalResult = vcl::mrOk;

    // The names are the language file's keys (after the "hlo_" prefix).
    const std::pair<vcl::TComponent*, QString> names[]
        = {{shpFrame, QStringLiteral("shpFrame")},
           {btnPrevious, QStringLiteral("btnPrevious")},
           {btnNext, QStringLiteral("btnNext")},
           {btnDone, QStringLiteral("btnDone")},
           {memWelcome, QStringLiteral("memWelcome")},
           {memCongratulations, QStringLiteral("memCongratulations")},
           {sbAlbumArt, QStringLiteral("sbAlbumArt")},
           {sbLyrics, QStringLiteral("sbLyrics")},
           {sbArtistInfos, QStringLiteral("sbArtistInfos")},
           {cbNotifications, QStringLiteral("cbNotifications")},
           {cbHotkeys, QStringLiteral("cbHotkeys")},
           {rbZorvaneScheme, QStringLiteral("rbZorvaneScheme")},
           {rbWinampScheme, QStringLiteral("rbWinampScheme")},
           {btnViewHotkeys, QStringLiteral("btnViewHotkeys")},
           {cbLastFm, QStringLiteral("cbLastFm")},
           {lblUser, QStringLiteral("lblUser")},
           {eUser, QStringLiteral("eUser")},
           {lblPassword, QStringLiteral("lblPassword")},
           {ePassword, QStringLiteral("ePassword")},
           {cbUsePlayer, QStringLiteral("cbUsePlayer")},
           {lblError, QStringLiteral("lblError")}};
    for (const auto& [component, name] : names)
        component->Name = name;
    for (int i = 0; i < kPageCount; ++i)
        Pages[size_t(i)]->Name = QStringLiteral("pnlPage%1").arg(i);
    for (int tag = 0; tag < 4; ++tag)
        rbSchemes[size_t(tag)]->Name = QStringLiteral("rbScheme%1").arg(tag);
}

// The result isn't tested before FormClose, so the choices are applied however the window was
// closed, not just after Done.
int TfrmHello::Execute()
{
    FormShow();
    const int result = ShowModal();
    FormClose();
    return result;
}

// showPage keeps this Tag in step with the visible panel; code that shows a panel directly would
// leave Next, Previous and the close query working with the old page.
int TfrmHello::PageIndex() const
{
    return btnDone->Tag;
}

// The order counts: showLastFmEdits comes last because it reads cbLastFm, whose state
// WriteToControls may have changed.
void TfrmHello::FormShow()
{
    loadArray(QStringLiteral("gAHelloStrings"), gAHelloStrings);
    loadArray(QStringLiteral("gAHotkeyStrings"), gAHotkeyStrings);
    loadArray(QStringLiteral("gAHotkeyKeysText"), gAHotkeyKeysText);
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("hlo_"));
    services_.Scrobbler().WriteToControls(cbLastFm, cbUsePlayer, true, nullptr, nullptr, ePassword, eUser);
    showLastFmEdits();
}

// The index isn't checked here; the callers keep it within 0 to 5. On page 5 Next gives way to
// Done, and on page 0 Previous is disabled.
void TfrmHello::showPage(int index)
{
    for (int i = 0; i < kPageCount; ++i)
        Pages[size_t(i)]->SetVisible(i == index);
    btnDone->Tag = index;
    btnNext->SetEnabled(index < kPageCount - 1);
    btnNext->SetVisible(index < kPageCount - 1);
    btnDone->SetVisible(index == kPageCount - 1);
    btnPrevious->SetEnabled(index > 0);
}

void TfrmHello::btnNextClick()
{
    const int page = PageIndex();
    if (page >= kPageCount - 1)
        return;
    // Going forward from the last.fm page needs valid entries. Previous makes no such check, so
    // the user can always go back.
    if (page == kLastFmPage && !ValidateLastFm())
        return;
    showPage(page + 1);
}

void TfrmHello::btnPreviousClick()
{
    const int page = PageIndex();
    if (page > 0)
        showPage(page - 1);
}

// Checks the username first, so with both fields empty just the username message appears. It tests
// that something was entered, not that the account exists.
bool TfrmHello::ValidateLastFm()
{
    // With support off the edits are hidden and their content doesn't matter.
    if (!cbLastFm->Checked())
        return true;
    if (eUser->Text().isEmpty()) {
        // value() gives an empty string for a missing index, so a shortened language array leads
        // to an empty message and not to an invalid access.
        lblError->SetCaption(gAHelloStrings.value(0));
        eUser->Widget()->setFocus();
        return false;
    }
    const QString password = ePassword->Text();
    // A field that still holds the scrobbler's mask counts as no password entered.
    if (password.isEmpty() || password == QString::fromUtf16(TScrobbler::kPasswordMask)) {
        lblError->SetCaption(gAHelloStrings.value(1));
        ePassword->Widget()->setFocus();
        return false;
    }
    return true;
}

// Hides the account fields while support is off; cbUsePlayer isn't in the list and stays visible.
void TfrmHello::showLastFmEdits()
{
    const bool on = cbLastFm->Checked();
    // The list type is spelled out because labels and edits are different pointer types, from
    // which no common element type can be deduced.
    for (vcl::TControl* control :
         std::initializer_list<vcl::TControl*> {lblUser, eUser, lblPassword, ePassword})
        control->SetVisible(on);
}

// Runs for both last.fm check boxes. An old validation message is cleared because it may no longer
// apply to the new state.
void TfrmHello::cbLastFmClick()
{
    showLastFmEdits();
    lblError->SetCaption(QString());
    // With support off there is nothing left to fill in here, so the focus goes on to Next.
    if (!cbLastFm->Checked())
        btnNext->Widget()->setFocus();
    services_.Scrobbler().ReadFromControls(cbLastFm, cbUsePlayer, true, nullptr, nullptr, ePassword, eUser);
}

// The radios are disabled but keep their selection, so switching hotkeys off and on again restores
// the earlier scheme.
void TfrmHello::cbHotkeysClick()
{
    rbZorvaneScheme->SetEnabled(cbHotkeys->Checked());
    rbWinampScheme->SetEnabled(cbHotkeys->Checked());
}

// With the built-in texts this gives 8 lines for Winamp and 8 + 6 = 14 for Zorvane. The separator
// is needed because block 0 doesn't end with a line break. It ignores cbHotkeys, so the list can
// be viewed with hotkeys off.
QString TfrmHello::HotkeysText() const
{
    if (rbWinampScheme->Checked())
        return gAHotkeyKeysText.value(2);
    return gAHotkeyKeysText.value(0) + kCrLf + gAHotkeyKeysText.value(1);
}

void TfrmHello::btnViewHotkeysClick()
{
    vcl::Prompt().MessageBox(HotkeysText(), btnViewHotkeys->Caption(), vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TfrmHello::SchemeChosen(int tag)
{
    // The tag indexes two arrays of four, so anything outside 0 to 3 is dropped before either is
    // touched.
    if (tag < 0 || tag >= int(kSchemeNames.size()))
        return;
    rbSchemes[size_t(tag)]->SetChecked(true);
    // The scheme is passed on at the click; FormClose doesn't pass it again.
    services_.SelectSchemeByName(kSchemeNames[size_t(tag)]);
}

void TfrmHello::cbNotificationsClick()
{
    storeNotifications();
}

void TfrmHello::storeNotifications()
{
    // A running tray takes the choice at once; otherwise it reads the setting at its start.
    if (IsTrayRunning()) {
        // The message carries 9 for on and 10 for off. The setting isn't written here in this
        // case.
        PostToTray(gWmMessage, 50, cbNotifications->Checked() ? 9 : 10);
        return;
    }
    if (gSettings) {
        gSettings->SetSection(QStringLiteral("TrayApp"));
        gSettings->WriteBoolValue(QStringLiteral("SongNotifications"), cbNotifications->Checked());
    }
}

// Refuses each attempt to close before page 5, so the earlier pages can't be skipped.
bool TfrmHello::FormCloseQuery()
{
    return PageIndex() == kPageCount - 1;
}

// Applies the choices in order: each services_.Fill call comes after the values it concerns have
// been handed over or written.
void TfrmHello::FormClose()
{
    TScrobbler& scrobbler = services_.Scrobbler();
    // Needed although cbLastFmClick does the same: typing in the edits just clears the message, so
    // a name or password entered after the last click reaches the scrobbler here.
    scrobbler.ReadFromControls(cbLastFm, cbUsePlayer, true, nullptr, nullptr, ePassword, eUser);
    if (gSettings)
        scrobbler.SaveSettings();
    if (gAlbumBitmaps) {
        gAlbumBitmaps->AutoSearch = sbAlbumArt->Down();
        gAlbumBitmaps->AutoSearchActive = sbAlbumArt->Down();
    }
    services_.SetLyricsAutoSearch(sbLyrics->Down());
    services_.FillLastFmControls();
    if (gSettings) {
        // Both sections use the key "Scheme", so SetSection must come before each write or one
        // value would overwrite the other's.
        gSettings->SetSection(QStringLiteral("Shortcuts"));
        gSettings->WriteStringValue(QStringLiteral("Scheme"), QStringLiteral("Zorvane"));
        gSettings->SetSection(QStringLiteral("Keys"));
        QString keys;
        // With hotkeys off the scheme name stays empty and is written that way, which replaces an
        // earlier choice.
        if (cbHotkeys->Checked())
            keys = rbWinampScheme->Checked() ? QStringLiteral("Winamp") : QStringLiteral("Zorvane");
        gSettings->WriteStringValue(QStringLiteral("Scheme"), keys);
    }
    // Placed after the writes; further up it would run while the settings still hold the old
    // scheme names.
    services_.FillHotkeySchemes();
    // Stores the state again for a user who never clicked the check box and so never triggered
    // cbNotificationsClick.
    storeNotifications();
}
