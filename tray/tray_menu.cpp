// The tray's pop-up menu: its items, how it is prepared from the running programs and the last
// snapshot, the tooltip, and the handlers of its items.

#include "drawing/text_output.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/system_services.h"
#include "foundation/system/wave_out_volume.h"
#include "online/services/web_browser.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/tray_icon.h"
#include "platform/win/messages.h"
#include "tray/startup_shortcut.h"
#include "tray/tray_form.h"
#include "tray/tray_strings.h"
#include "tray/updates_dialog.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Added to the tags of the "Play more from" entries before they are posted: tags 1 to 6 reach the
// theater as 111 to 116 and cannot be mistaken for the plain tags 5, 6, 8 and 9 of the playback
// entries.
constexpr int kPlayMoreBase = 110;
constexpr int kSetVolumeCode = 42;
constexpr int kReadSystemVolumeCode = 100;
constexpr int kClickGuardMs = 4000;
// Limits one elided name, not a whole caption: the words and brackets that PrepareMenu puts around
// it come on top.
constexpr int kElideWidth = 140;

// Appends the new entry to its parent, so the order of the calls in createMenu is the order on
// screen. The tag is what the shared click handlers read back from the sender to tell their
// entries apart.
vcl::TMenuItem* addItem(vcl::TMenuItem* parent, const char* name, const QString& caption, int tag = 0)
{
    auto* item = new vcl::TMenuItem(parent);
    item->Name = QString::fromLatin1(name);
    item->SetCaption(caption);
    item->Tag = tag;
    parent->Add(item);
    return item;
}

// As in the VCL, a caption of a single hyphen turns the entry into a dividing line.
void addSeparator(vcl::TMenuItem* parent)
{
    addItem(parent, "", QStringLiteral("-"));
}

// The play state the last snapshot reports: 1 playing, 2 paused, 3 stopped, 0 unknown.
int playStateGroup()
{
    // Several event codes fold into one state. A code outside 1 to 6, such as the 0 of the zeroed
    // snapshot at start, gives 0, for which PrepareMenu leaves the playback entries disabled.
    switch (gTrayNowPlaying.Byte(TCommandRecord::kPlayStateEvent)) {
    case 1:
    case 5:
    case 6:
        return 1;
    case 2:
        return 2;
    case 3:
    case 4:
        return 3;
    default:
        return 0;
    }
}

// The form's font: what the captions and the tooltip are measured with.
QString elided(const vcl::TFont& font, const QString& text)
{
    vcl::TCanvas canvas;
    canvas.Font = font;
    return ElideText(text, canvas, kElideWidth, true, false);
}

// Whether the click stamp is older than the guard, taking it when so.
bool takeClick(std::uint32_t& last)
{
    const std::uint32_t now = GetTimeMs();
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x100 it is 0x200, or 512 ms, and the click is refused. A refused click does not renew the
    // stamp: after one taken at 10000, a click at 13999 is dropped and one at 14000 is taken.
    if (last != 0 && now - last < kClickGuardMs)
        return false;
    // 0 stands for "no click yet", so a clock reading of exactly 0 is kept as 1; otherwise the
    // next click would slip past the guard.
    last = now == 0 ? 1 : now;
    return true;
}

}  // namespace

// PrepareMenu and the handlers use the item pointers without a null check, so this has to run
// before any of them. The captions and states set here are only starting values where PrepareMenu
// sets them again.
void TfrmZorvaneTray::createMenu()
{
    mnTray = new vcl::TPopupMenu(this);
    mnTray->Name = QStringLiteral("mnTray");
    vcl::TMenuItem* root = mnTray->Items();
    mnShowTheater = addItem(root, "mnShowTheater", QStringLiteral("&Theater"));
    mnShowMiniPlayer = addItem(root, "mnShowMiniPlayer", QStringLiteral("Mini Player"));
    mnShowStudio = addItem(root, "mnShowStudio", QStringLiteral("St&udio"));
    mnLaunchStudio = addItem(root, "mnLaunchStudio", QStringLiteral("Studio"));
    mnLaunchStudio->SetVisible(false);
    addSeparator(root);
    mnPlay = addItem(root, "mnPlay", QStringLiteral("Play"), 5);
    mnPause = addItem(root, "mnPause", QStringLiteral("Pause"), 6);
    mnNext = addItem(root, "mnNext", QStringLiteral("Next Song"), 8);
    mnPrev = addItem(root, "mnPrev", QStringLiteral("Previous Song"), 9);
    // Disabled until PrepareMenu finds a play state in the snapshot that allows them. One handler
    // serves all four, since the tag alone is the command.
    for (vcl::TMenuItem* item : {mnPlay, mnPause, mnNext, mnPrev}) {
        item->SetEnabled(false);
        item->OnClick
            = [this](vcl::TComponent* sender) { postMenuTag(static_cast<vcl::TMenuItem*>(sender), 0); };
    }
    mnPlayMore = addItem(root, "mnPlayMore", QStringLiteral("Play more from"));
    mnSameArtist = addItem(mnPlayMore, "mnSameArtist", QStringLiteral("Same Artist"), 3);
    SameArtistshuffle1
        = addItem(mnPlayMore, "SameArtistshuffle1", QStringLiteral("Same Artist (shuffle)"), 4);
    mnSameAlbum = addItem(mnPlayMore, "mnSameAlbum", QStringLiteral("Same Album"), 1);
    SameAlbumshuffle1 = addItem(mnPlayMore, "SameAlbumshuffle1", QStringLiteral("Same Album (shuffle)"), 2);
    addSeparator(mnPlayMore);
    mnSimilarMusic = addItem(mnPlayMore, "mnSimilarMusic", QStringLiteral("Similar Music (shuffle)"), 5);
    AlbumsinBrowser1 = addItem(mnPlayMore, "AlbumsinBrowser1", QStringLiteral("Browser Albums (shuffle)"), 6);
    for (vcl::TMenuItem* item :
         {mnSameArtist, SameArtistshuffle1, mnSameAlbum, SameAlbumshuffle1, mnSimilarMusic, AlbumsinBrowser1})
        item->OnClick = [this](vcl::TComponent* sender) {
            // "Same Artist" has tag 3 and so posts 110 + 3 = 113.
            postMenuTag(static_cast<vcl::TMenuItem*>(sender), kPlayMoreBase);
        };
    addSeparator(root);

    mnVolume = addItem(root, "mnVolume", QStringLiteral("&Volume"));
    for (int i = 0; i <= 10; ++i) {
        // Index and step run in opposite directions: index 3 holds step 7, shown as "07".
        // PrepareMenu relies on the same mapping when it sets the check mark.
        const int step = 10 - i;
        mnVolumeSteps[i]
            = addItem(mnVolume, "", QStringLiteral("%1").arg(step, 2, 10, QLatin1Char('0')), step);
        mnVolumeSteps[i]->Name = QStringLiteral("mnVolume%1").arg(step);
        // The step is captured by value, so each entry keeps its own number after the loop has
        // moved on.
        mnVolumeSteps[i]->OnClick = [this, step](vcl::TComponent*) { volumeClick(step); };
    }
    mnSongNotifications = addItem(root, "mnSongNotifications", QStringLiteral("Song Notifications"));
    mnNotifyOff = addItem(mnSongNotifications, "mnNotifyOff", QStringLiteral("Off"), 0);
    mnNotifyMoveIn = addItem(mnSongNotifications, "mnNotifyMoveIn", QStringLiteral("Move In"), 1);
    mnNotifyFadeIn = addItem(mnSongNotifications, "mnNotifyFadeIn", QStringLiteral("Fade In"), 2);
    // The doubled ampersand shows as one; a single one would mark the next character as the access
    // key.
    mnNotifyFadeMoveIn
        = addItem(mnSongNotifications, "mnNotifyFadeMoveIn", QStringLiteral("Fade && Move In"), 3);
    // The tags 0 to 3 follow the order on screen and are indexes into the table in
    // notifyModeClick, so an entry moved or added here needs the table changed with it.
    for (vcl::TMenuItem* item : {mnNotifyOff, mnNotifyMoveIn, mnNotifyFadeIn, mnNotifyFadeMoveIn})
        item->OnClick = [this](vcl::TComponent* sender) { notifyModeClick(sender->Tag); };
    addSeparator(mnSongNotifications);
    mnTransparentBkgnd
        = addItem(mnSongNotifications, "mnTransparentBkgnd", QStringLiteral("Transparent Background"));
    mnTransparentBkgnd->SetVisible(false);
    mnTransparentBkgnd->OnClick = [this](vcl::TComponent*) {
        toggleOptionClick(mnTransparentBkgnd, QStringLiteral("TransparentBkgnd"));
    };
    mnNotificationAutoDisable = addItem(mnSongNotifications, "mnNotificationAutoDisable",
                                        QStringLiteral("Not with other fullscreen applications"));
    mnNotificationAutoDisable->SetHint(
        QStringLiteral("Notifications will be disabled if fullscreen application is detected"));
    mnNotificationAutoDisable->SetChecked(true);
    mnNotificationAutoDisable->OnClick = [this](vcl::TComponent*) {
        toggleOptionClick(mnNotificationAutoDisable, QStringLiteral("NotificationAutoDisable"));
    };
    addSeparator(root);
    mnCheckforUpdate = addItem(root, "mnCheckforUpdate", QStringLiteral("&Updates..."), 1);
    mnCheckforUpdate->SetVisible(false);
    mnCheckforUpdate->OnClick = [this](vcl::TComponent*) {
        // The dialog is requested at the click, not when the menu is built. Without a provider, or
        // when it returns null, the click does nothing.
        if (TfrmUpdates* updates = updates_ ? updates_() : nullptr)
            updates->ShowCentredModal();
    };
    mnWebsite = addItem(root, "mnWebsite", QStringLiteral("&Website..."));
    mnWebsite->OnClick = [](vcl::TComponent*) { OpenUrlInBrowser(gMakerWebsite); };
    mnLoadAtStartup = addItem(root, "mnLoadAtStartup", QStringLiteral("&Load at Startup"));
    mnLoadAtStartup->SetChecked(true);
    mnLoadAtStartup->OnClick = [this](vcl::TComponent*) { mnLoadAtStartupClick(); };
    addSeparator(root);
    mnCloseAll = addItem(root, "mnCloseAll", QStringLiteral("Close &All"));
    mnCloseAll->OnClick = [this](vcl::TComponent*) { closeAllClick(); };

    mnShowTheater->OnClick = [this](vcl::TComponent*) { mnShowTheaterClick(); };
    mnShowMiniPlayer->OnClick = [](vcl::TComponent*) { ShowMiniPlayer(0); };
    mnShowStudio->OnClick = [this](vcl::TComponent*) { mnShowStudioClick(); };
}

void TfrmZorvaneTray::PrepareMenu()
{
    // An open menu is left alone, so entries do not change their text or vanish under the pointer.
    if (mnTray->IsOpen())
        return;
    const bool studio = IsStudioRunning();
    const bool theater = IsTheaterRunning();
    mnPlayMore->SetEnabled(theater);
    mnShowStudio->SetVisible(true);
    mnShowTheater->SetCaption(QStringLiteral("Zorvane"));
    mnShowMiniPlayer->SetEnabled(theater);
    // Start from everything disabled; the play state further down enables only what applies, so
    // nothing is left enabled from the last opening.
    for (vcl::TMenuItem* item : {mnPlay, mnPause, mnNext, mnPrev})
        item->SetEnabled(false);
    mnPause->SetVisible(false);
    mnCloseAll->SetEnabled(true);

    int step = 0;
    if (theater) {
        // The snapshot's volume is cut down to a whole step: 75 / 10 gives 7, which checks "07".
        step = gTrayNowPlaying.Int32(TCommandRecord::kVolume) / 10;
    } else {
        int left = 0, right = 0;
        // Without the theater the system's volume is shown, judged by the left channel alone:
        // 45875 / 65535 * 10 rounds to 7. If it cannot be read, the step stays 0 and "00" is
        // checked.
        if (GetWaveOutVolume(left, right))
            step = int(std::nearbyint(left / 65535.0 * 10));
    }
    // Keeps a volume outside 0 to 100 from leaving the menu without a check mark.
    step = std::clamp(step, 0, 10);
    for (int i = 0; i <= 10; ++i)
        mnVolumeSteps[i]->SetChecked(i == 10 - step);

    // Stands before the early return below, so the tooltip is also brought up to date when neither
    // program runs.
    RefreshTooltip();

    if (studio && theater)
        mnCloseAll->SetCaption(gTrayStrings[0]);
    else if (studio)
        mnCloseAll->SetCaption(gTrayStrings[1]);
    else if (theater)
        mnCloseAll->SetCaption(gTrayStrings[2]);
    else {
        mnCloseAll->SetCaption(gTrayStrings[3]);
        // With neither program running, the old snapshot is not consulted: it may still say
        // "playing", but nobody is there to take the commands.
        return;
    }

    // The names come from the theater's snapshot, so the captions are rewritten only while it
    // runs. Similar music is labelled with the artist, not the album.
    if (theater) {
        const QString artist = elided(Font, gTrayNowPlaying.Text(TCommandRecord::kSongArtist));
        const QString album = elided(Font, gTrayNowPlaying.Text(TCommandRecord::kAlbumName));
        mnSameAlbum->SetCaption(gTrayStrings[4] + QStringLiteral(" [") + album + QStringLiteral("]"));
        mnSameArtist->SetCaption(gTrayStrings[5] + QStringLiteral(" [") + artist + QStringLiteral("]"));
        mnSimilarMusic->SetCaption(gTrayStrings[6] + QStringLiteral(" [") + artist + QStringLiteral("]"));
    }

    mnPause->SetCaption(gTrayStrings[7]);
    switch (playStateGroup()) {
    case 1:
        mnPlay->SetVisible(false);
        mnPlay->SetEnabled(false);
        mnPause->SetVisible(true);
        mnPause->SetEnabled(true);
        mnNext->SetEnabled(true);
        mnPrev->SetEnabled(true);
        break;
    case 2:
        mnPause->SetCaption(gTrayStrings[8]);
        mnPause->SetVisible(false);
        mnPlay->SetVisible(true);
        mnPlay->SetEnabled(true);
        mnNext->SetEnabled(true);
        mnPrev->SetEnabled(true);
        break;
    case 3:
        mnNext->SetEnabled(true);
        mnPrev->SetEnabled(true);
        mnPause->SetVisible(false);
        mnPlay->SetVisible(true);
        mnPlay->SetEnabled(true);
        break;
    default:
        break;
    }
}

// Builds up to three lines, for example "Pause: 3. Title", then the artist, then the album.
// Without the theater a single hint on how to launch it takes their place.
void TfrmZorvaneTray::RefreshTooltip()
{
    if (mnTray->IsOpen())
        return;
    QString text;
    if (!IsTheaterRunning()) {
        text = gTrayStrings[9];
    } else {
        const QString separator = QStringLiteral("\n");
        // What a click would do: pause while a song plays.
        text = (playStateGroup() == 1 ? gTrayStrings[10] : gTrayStrings[11]) + QLatin1Char(' ');
        const int track = gTrayNowPlaying.Int32(TCommandRecord::kTrackNumber);
        // A track number below 1 counts as unknown and is left out together with its dot.
        if (track >= 1)
            text += QString::number(track) + QStringLiteral(". ");
        text += elided(Font, gTrayNowPlaying.Text(TCommandRecord::kSongTitle)) + separator
            + elided(Font, gTrayNowPlaying.Text(TCommandRecord::kSongArtist)) + separator
            + elided(Font, gTrayNowPlaying.Text(TCommandRecord::kAlbumName));
    }
    // The icon is touched only when the text differs, so repeated refreshes with the same song
    // cost no update.
    if (text != trayIcon->Hint())
        trayIcon->SetHint(text);
}

// This guard and the studio's keep separate stamps, so opening one program does not hold back a
// click on the other.
void TfrmZorvaneTray::mnShowTheaterClick()
{
    if (takeClick(lastTheaterClick_))
        ShowTheater(0, QString());
}

void TfrmZorvaneTray::mnShowStudioClick()
{
    if (takeClick(lastStudioClick_))
        ShowStudio();
}

void TfrmZorvaneTray::postMenuTag(vcl::TMenuItem* item, int offset)
{
    PostToTheater(gWmMessage, win::WPARAM(offset + item->Tag), 0);
}

// The theater takes the volume as 0 to 100; without it the step is scaled to the system's 16-bit
// range. Step 7 gives 70 or trunc(45874.5 + 0.5) = 45875, and step 10 gives exactly 65535, which
// still fits the 16 bits.
void TfrmZorvaneTray::volumeClick(int step)
{
    if (IsTheaterRunning())
        PostToTheater(gWmMessage, kSetVolumeCode, step * 10);
    else
        SetWaveOutVolumeMono(std::uint16_t(std::trunc(step * 6553.5 + 0.5)));
    // Sent after the volume was set or requested, to whichever program windows exist, so the order
    // of the posts matters.
    if (FindStudioWindow())
        PostToStudio(gWmMessage, kReadSystemVolumeCode, 0);
    if (FindTheaterWindow())
        PostToTheater(gWmMessage, kReadSystemVolumeCode, 0);
}

// The close requests are only posted, so this does not wait for the programs to end. The tray
// closes itself only if neither is running at the check, which is the case PrepareMenu captions
// "Exit Tray".
void TfrmZorvaneTray::closeAllClick()
{
    if (const win::HWND studio = FindStudioWindow())
        win::PostMessage(studio, win::WM_CLOSE, 0, 0);
    if (const win::HWND theater = FindTheaterWindow())
        win::PostMessage(theater, win::WM_CLOSE, 0, 0);
    if (!IsStudioRunning() && !IsTheaterRunning())
        Close();
}

// Keeps the state and the four check marks in step, with one mark at a time. It saves nothing; the
// callers write the settings.
void TfrmZorvaneTray::setNotifyMode(int mode)
{
    note_.NotifyMode = mode;
    mnNotifyOff->SetChecked(mode == tray::kNotifyOff);
    mnNotifyFadeIn->SetChecked(mode == tray::kNotifyFadeIn);
    mnNotifyMoveIn->SetChecked(mode == tray::kNotifyMoveIn);
    mnNotifyFadeMoveIn->SetChecked(mode == tray::kNotifyFadeMoveIn);
}

void TfrmZorvaneTray::notifyModeClick(int tag)
{
    // The items' tags run Off, Move In, Fade In, Fade && Move In; the modes Off, Fade, Move, both.
    static constexpr int kModeOfTag[]
        = {tray::kNotifyOff, tray::kNotifyMoveIn, tray::kNotifyFadeIn, tray::kNotifyFadeMoveIn};
    // Guards the table index below against a tag outside its four entries.
    if (tag < 0 || tag > 3)
        return;
    setNotifyMode(kModeOfTag[tag]);
    // Both keys: a mode chosen here holds at the next start, "Off" as well.
    if (gSettings) {
        gSettings->SetSection(QStringLiteral("TrayApp"));
        gSettings->WriteIntegerValue(QStringLiteral("NotifyMode"), note_.NotifyMode);
        gSettings->WriteBoolValue(QStringLiteral("SongNotifications"), note_.NotifyMode != tray::kNotifyOff);
    }
}

// Switching on restores the saved mode. Switching off writes "Off" over that mode, so switching on
// again afterwards finds no usable value and falls back to Fade In.
void TfrmZorvaneTray::wizardNotifications(bool on)
{
    int mode = tray::kNotifyOff;
    if (on && gSettings) {
        gSettings->SetSection(QStringLiteral("TrayApp"));
        mode = gSettings->ReadIntegerValue(QStringLiteral("NotifyMode"), tray::kNotifyFadeIn);
        // A saved "Off" is rejected here as well as an unknown value, because "on" has to end in a
        // mode that shows something.
        if (mode <= tray::kNotifyOff || mode > tray::kNotifyFadeMoveIn)
            mode = tray::kNotifyFadeIn;
    } else if (on) {
        mode = tray::kNotifyFadeIn;
    }
    setNotifyMode(mode);
    if (gSettings) {
        gSettings->SetSection(QStringLiteral("TrayApp"));
        gSettings->WriteIntegerValue(QStringLiteral("NotifyMode"), mode);
        gSettings->WriteBoolValue(QStringLiteral("SongNotifications"), on);
    }
}

// The check mark is flipped first because it is the source of the value written, both here and in
// saveTraySettings.
void TfrmZorvaneTray::toggleOptionClick(vcl::TMenuItem* item, const QString& key)
{
    item->SetChecked(!item->Checked());
    if (gSettings) {
        gSettings->SetSection(QStringLiteral("TrayApp"));
        gSettings->WriteBoolValue(key, item->Checked());
    }
    saveTraySettings();
}

void TfrmZorvaneTray::mnLoadAtStartupClick()
{
    mnLoadAtStartup->SetChecked(!mnLoadAtStartup->Checked());
    // The check mark and the setting follow the click even when the file could not be written.
    SetStartupShortcut(mnLoadAtStartup->Checked(), gExeFileName);
    saveTraySettings();
}

// Writes the options from the check marks, so these must be current before the call. The chosen
// mode itself is not among them: notifyModeClick and wizardNotifications store "NotifyMode".
void TfrmZorvaneTray::saveTraySettings()
{
    if (!gSettings)
        return;
    gSettings->SetSection(QStringLiteral("TrayApp"));
    gSettings->WriteBoolValue(QStringLiteral("LoadAtStartup"), mnLoadAtStartup->Checked());
    gSettings->WriteBoolValue(QStringLiteral("SongNotifications"), !mnNotifyOff->Checked());
    gSettings->WriteBoolValue(QStringLiteral("NotificationAutoDisable"),
                              mnNotificationAutoDisable->Checked());
    gSettings->WriteBoolValue(QStringLiteral("TransparentBkgnd"), mnTransparentBkgnd->Checked());
}
