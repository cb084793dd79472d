// The studio window's player tool bar, its tray menu and the messages of the program family:
// the TfZorvane members of that topic.

#include "studio/window/studio_bar_button.h"
#include "studio/window/studio_glyphs.h"
#include "studio/window/studio_window.h"
#include "studio/window/studio_window_parts.h"

#include "audio/audio_manager.h"
#include "audio/check_state.h"
#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/gui/volume_form.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/system/system_services.h"
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "platform/vcl/editable_combo.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/two_pane_splitter.h"
#include "platform/vcl/virtual_keys.h"
#include "platform/win/messages.h"
#include "platform/win/power_broadcast.h"
#include "studio/player/player_control_rules.h"
#include "studio/player/studio_tray_menu.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QStyle>
#include <QToolButton>

#include <cmath>
#include <exception>
#include <functional>
#include <utility>

namespace {

constexpr int kPlayerSongListMax = 64;
constexpr int kPlayerSeekDelayMs = 100;
constexpr int kPlayerDeck = 0;

// The transport buttons carry the usual media glyphs in place of captions (their hints name
// them), which leaves the bar room for every captioned button at the usual window width.
vcl::TSpeedButton* playerGlyphButton(vcl::TComponent* owner, QBoxLayout* bar, vcl::TWinControl* parent,
                                     const char* name, QStyle::StandardPixmap glyph, const char* hint)
{
    vcl::TSpeedButton* button = StudioBarButton(owner, bar, parent, name, "", hint);
    SetStudioGlyph(button->Button(), glyph);
    return button;
}

vcl::TComboBox* playerCombo(vcl::TComponent* owner, QBoxLayout* bar, vcl::TWinControl* parent,
                            const char* name, int stretch)
{
    auto* combo = new vcl::TComboBox(owner, vcl::TComboBox::csDropDownList);
    combo->Name = QLatin1String(name);
    combo->SetParent(parent);
    // The boxes give up their width first, so the buttons and bars keep theirs.
    vcl::SizeByContentsLength(combo->Combo(), 4);
    bar->addWidget(combo->Widget(), stretch);
    return combo;
}

vcl::TTrackBar* playerBar(vcl::TComponent* owner, QBoxLayout* bar, vcl::TWinControl* parent, const char* name,
                          int maximum, int stretch)
{
    auto* track = new vcl::TTrackBar(owner);
    track->Name = QLatin1String(name);
    track->SetParent(parent);
    track->SetRange(0, maximum);
    track->Widget()->setMinimumWidth(40 * stretch);
    bar->addWidget(track->Widget(), stretch);
    return track;
}

// Runs `pressed` when the button is pressed with the mouse, before its click.
class TVolumeButtonPress final : public QObject {
public:
    TVolumeButtonPress(vcl::TSpeedButton& button, std::function<void()> pressed)
        : QObject(button.Widget()), pressed_(std::move(pressed))
    {
        button.Widget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            pressed_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> pressed_;
};

}  // namespace

// The window as the program family's messages see it.
class TfZorvane::TMessageHost : public TStudioMessageHost {
public:
    explicit TMessageHost(TfZorvane& window) : w_(window) {}

    bool PlayerExists() const override { return w_.services_.AlbumPlayer != nullptr; }
    bool PlayerPlaying() const override { return PlayerExists() && w_.services_.AlbumPlayer->IsPlaying(); }
    void TogglePause() override
    {
        if (PlayerExists())
            w_.services_.AlbumPlayer->TogglePause();
    }
    void btnPlayClick() override { w_.btnPlayClick(); }
    void btnPauseClick() override { w_.btnPauseClick(); }
    void btnStopClick() override { w_.btnStopClick(); }
    void btnNextClick() override { w_.btnNextClick(); }
    void btnPreviousClick() override { w_.btnPreviousClick(); }
    int ReadWaveVolume() override
    {
        w_.services_.AlbumPlayer->ReadWaveVolume(false);
        return w_.services_.AlbumPlayer->GetVolume();
    }
    void SetVolumeBar(int position) override { w_.cVolumeBar->SetPosition(position); }
    int VolumeBarMax() const override { return w_.cVolumeBar->Max(); }

    void CloseWindow() override { w_.Close(); }
    void TerminateProcessNow() override { std::_Exit(0); }
    void BringToFront() override
    {
        w_.BringToFront();
        QApplication::alert(w_.Widget());
    }
    void FocusFolderTree() override { w_.activeTree_->Widget()->setFocus(); }
    void FocusFileList() override { w_.cFileView->Widget()->setFocus(); }

    bool TreeShowsFolder(const QString& folder) const override
    {
        return SamePathW(w_.activeTree_->SelectedPath(), folder);
    }
    // The command line's rule: a folder in a special folder shows below it, any other under
    // the given root, or as the root itself.
    void SetTreeRootAndFolder(const QString& root, const QString& folder) override
    {
        TShellTree* tree = w_.activeTree_;
        const TStudioStartFolders start
            = StudioStartFolders(root.isEmpty() ? QStringList {folder} : QStringList {root, folder}, {},
                                 w_.services_.SpecialFolderOf);
        tree->SetRoot(start.OpensFolder ? start.Root : folder);
        if (!tree->SelectPath(start.OpensFolder ? start.Selected : folder))
            tree->SelectPath(tree->Root());
    }
    void SetPendingSelection(const QString& file) override { w_.pendingSelectFile_ = file; }
    void SelectFileByPath(const QString& file) override { w_.SelectFileByPath(file); }
    void RefreshTreeAndList() override
    {
        w_.mDeferredTreeChange->SetEnabled(false);
        w_.OnNewFolderSet();
    }
    void PostBroadcast(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override
    {
        w_.services_.PostBroadcast(message, wParam, lParam);
    }

private:
    TfZorvane& w_;
};

void TfZorvane::buildPlayerBar()
{
    if (!services_.PostBroadcast)
        services_.PostBroadcast = [](win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
            win::PostMessage(win::HWND_BROADCAST, message, wParam, lParam);
        };
    if (!services_.StartTheater)
        services_.StartTheater = [] {
            if (QFileInfo(gTheaterExePath).isExecutable())
                ShellExecuteWithArgs(0, QStringLiteral("open"), gTheaterExePath);
            else
                StartMainProgram({QStringLiteral("/Theater")});
        };
    auto* main = static_cast<QBoxLayout*>(ClientWidget()->layout());
    tbPlayer = new vcl::TPanel(this);
    tbPlayer->Name = QStringLiteral("tbPlayer");
    tbPlayer->SetParent(this);
    auto* bar = new QHBoxLayout(tbPlayer->Widget());
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    main->insertWidget(1, tbPlayer->Widget());

    cbAlbum = playerCombo(this, bar, tbPlayer, "cbAlbum", 3);
    cbAlbum->SetHint(QStringLiteral("Album history"));
    lbAlbumRating = playerCombo(this, bar, tbPlayer, "lbAlbumRating", 1);
    lbAlbumRating->SetItems(gAlbumRatingItems);
    lbSongRating = playerCombo(this, bar, tbPlayer, "lbSongRating", 1);
    lbSongRating->SetItems(gSongRatingItems);
    cbSongs = playerCombo(this, bar, tbPlayer, "cbSongs", 3);
    btnPlay = playerGlyphButton(this, bar, tbPlayer, "btnPlay", QStyle::SP_MediaPlay, "Play");
    btnPause = playerGlyphButton(this, bar, tbPlayer, "btnPause", QStyle::SP_MediaPause, "Pause");
    btnStop = playerGlyphButton(this, bar, tbPlayer, "btnStop", QStyle::SP_MediaStop, "Stop");
    btnPrevious
        = playerGlyphButton(this, bar, tbPlayer, "btnPrevious", QStyle::SP_MediaSkipBackward, "Previous");
    btnNext = playerGlyphButton(this, bar, tbPlayer, "btnNext", QStyle::SP_MediaSkipForward, "Next");
    btnAutoplay = StudioBarButton(this, bar, tbPlayer, "btnAutoplay", "Autoplay", "Play the focused file");
    btnMute = StudioBarButton(this, bar, tbPlayer, "btnMute", "Mute", "Mute");
    btnLocateSong
        = StudioBarButton(this, bar, tbPlayer, "btnLocateSong", "Locate", "Show the folder of the song");
    btnShowPlayer = StudioBarButton(this, bar, tbPlayer, "btnShowPlayer", "Show Theater", "Show Theater");
    btnVolume = StudioBarButton(this, bar, tbPlayer, "btnVolume", "Volume", "Volume");
    cOffsetBar = playerBar(this, bar, tbPlayer, "cOffsetBar", kStudioPositionBarMax, 3);
    cVolumeBar = playerBar(this, bar, tbPlayer, "cVolumeBar", kStudioVolumeBarMax, 1);
    cVolumeBar2 = playerBar(this, bar, tbPlayer, "cVolumeBar2", kStudioVolumeBarMax, 1);
    cVolumeBar2->SetVisible(false);
    for (vcl::TSpeedButton* button : {btnPause, btnStop, btnPrevious, btnNext, btnLocateSong})
        button->SetEnabled(false);
    cOffsetBar->SetEnabled(false);

    tmSongPosChange = new vcl::TTimer(this);
    tmSongPosChange->Name = QStringLiteral("tmSongPosChange");
    tmSongPosChange->SetEnabled(false);
    tmSongPosChange->SetInterval(kPlayerSeekDelayMs);
    tmSongPosChange->SetOnTimer([this](vcl::TComponent*) { tmSongPosChangeTimer(); });

    parts_.reset(new TPlayerParts);
    parts_->MessageHost = std::make_unique<TMessageHost>(*this);
    Messages = new TStudioMessages(this, *parts_->MessageHost);
    mnTray = new TStudioTrayMenu(this);

    btnPlay->OnClick = [this](vcl::TComponent*) { btnPlayClick(); };
    btnPause->OnClick = [this](vcl::TComponent*) { btnPauseClick(); };
    btnStop->OnClick = [this](vcl::TComponent*) { btnStopClick(); };
    btnPrevious->OnClick = [this](vcl::TComponent*) { btnPreviousClick(); };
    btnNext->OnClick = [this](vcl::TComponent*) { btnNextClick(); };
    btnAutoplay->OnClick = [this](vcl::TComponent*) { btnAutoplayClick(); };
    btnMute->OnClick = [this](vcl::TComponent*) { btnMuteClick(); };
    btnLocateSong->OnClick = [this](vcl::TComponent*) { btnLocateSongClick(); };
    btnShowPlayer->OnClick = [this](vcl::TComponent*) { btnShowPlayerClick(); };
    btnVolume->OnClick = [this](vcl::TComponent*) { btnVolumeClick(); };
    // A press while the form is open: the click that follows closes it, so the form's own
    // close (it loses the activation to the button) must not raise the button first.
    new TVolumeButtonPress(*btnVolume, [this] { btnVolumeMouseDown(); });
    OnKeyUp = [this](vcl::TComponent*, int& key, vcl::TShiftState) { cOffsetBarKeyUp(key); };
    mnTray->mnTrayPlay->OnClick = btnPlay->OnClick;
    mnTray->mnTrayPause->OnClick = btnPause->OnClick;
    mnTray->mnTrayStop->OnClick = btnStop->OnClick;
    mnTray->mnTrayPrevious->OnClick = btnPrevious->OnClick;
    mnTray->mnTrayNext->OnClick = btnNext->OnClick;
    cVolumeBar->OnChange = [this](vcl::TComponent*) { cVolumeBarChange(cVolumeBar); };
    cVolumeBar2->OnChange = [this](vcl::TComponent*) { cVolumeBarChange(cVolumeBar2); };
    cOffsetBar->OnChange = [this](vcl::TComponent*) { OffsetBarChange(); };
    QObject::connect(cbAlbum->Combo(), qOverload<int>(&QComboBox::activated), cbAlbum->Widget(),
                     [this](int) { cbAlbumChange(); });
    QObject::connect(cbSongs->Combo(), qOverload<int>(&QComboBox::activated), cbSongs->Widget(),
                     [this](int) { cbSongsChange(); });
    // The tray's rating menus show what the rating boxes show.
    QObject::connect(lbAlbumRating->Combo(), qOverload<int>(&QComboBox::currentIndexChanged),
                     lbAlbumRating->Widget(), [this](int entry) { mnTray->ShowAlbumRating(entry); });
    QObject::connect(lbSongRating->Combo(), qOverload<int>(&QComboBox::currentIndexChanged),
                     lbSongRating->Widget(), [this](int entry) { mnTray->ShowSongRating(entry); });
    // A double click or Enter on an audio row plays it, unless another file plays: then it
    // only stops that one (the next one plays it). Other rows open as before.
    cFileView->OnDblClickOpen = [this](int index, bool& handled) {
        const TFileRow* row = RowAt(index);
        btnPlay->SetEnabled(row && row->Tag);
        mnTray->mnTrayPlay->SetEnabled(btnPlay->Enabled());
        TStudioAlbumPlayer* player = services_.AlbumPlayer;
        if (!player || !row || !row->Tag)
            return;
        handled = true;
        if (player->IsPlaying() && playingPath_.compare(row->FullPath, Qt::CaseInsensitive) != 0)
            btnStopClick();
        else
            PlayFile(row->FullPath, 0);
    };

    if (TStudioAlbumPlayer* player = services_.AlbumPlayer) {
        // The engine's deck reports (positions, a song's end) come to this window unless
        // another window of the process takes them.
        if (NotifyWindow() == 0)
            SetNotifyWindow(Handle());
        player->OnPlayStateChange
            = [this](int code, const TStudioPlayEvent* song) { PlayerStateChanged(code, song); };
        mirroringVolume_ = true;
        cVolumeBar->SetPosition(int(std::lround(player->GetVolume() / 100.0 * kStudioVolumeBarMax)));
        cVolumeBar2->SetPosition(cVolumeBar->Position());
        mirroringVolume_ = false;
    }
}

void TfZorvane::startUpkeep()
{
    watchLowerTabs();
    if (!services_.LoaderWatchdog)
        return;
    parts_->Watchdog = std::make_unique<TLoaderWatchdog>([] { return StudioState; }, gIsStudio);
    parts_->Watchdog->Start();
}

void TfZorvane::TPlayerPartsDelete::operator()(TPlayerParts* parts) const
{
    delete parts;
}

TLoaderWatchdog* TfZorvane::LoaderWatchdog() const
{
    return parts_->Watchdog.get();
}

void TfZorvane::playerSaveSettings()
{
    if (parts_->Watchdog)
        parts_->Watchdog->Stop();
    if (services_.AlbumPlayer) {
        services_.AlbumPlayer->OnPlayStateChange = nullptr;
        services_.AlbumPlayer->Stop(kPlayerDeck);
    }
    if (NotifyWindow() == Handle())
        SetNotifyWindow(0);
}

bool TfZorvane::playerWndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result)
{
    result = 0;
    if (msg == kResultMessage) {
        // A deck report goes to the engine, which frees it; the other workers' notices carry
        // nothing to free.
        if (wParam == kDeckState) {
            auto* item = reinterpret_cast<TCheckStateInfo*>(lParam);
            if (TAudioManager* engine = gAudioManager.load())
                engine->HandleCheckState(item);
            else
                delete item;
        }
        return true;
    }
    if (msg == win::WM_COPYDATA) {
        Messages->WMCopyData(reinterpret_cast<const win::COPYDATASTRUCT*>(lParam));
        result = 1;
        return true;
    }
    if (msg == win::WM_POWERBROADCAST && parts_->Watchdog) {
        if (wParam == 4 || wParam == 5)
            parts_->Watchdog->Suspend();
        else if (wParam == 6 || wParam == 7 || wParam == 8 || wParam == 18)
            parts_->Watchdog->Resume();
        return false;  // the window's own handling follows
    }
    if (msg != 0 && (msg == gWmQuit || msg == gWmTerminate || msg == gWmShowStudio || msg == gWmMessage)) {
        bool handled = false;
        Messages->OnAppMessage(msg, wParam, lParam, handled);
        return true;
    }
    return false;
}

// ---- playing

void TfZorvane::PlayFile(const QString& path, int startSecond)
{
    TStudioAlbumPlayer* player = services_.AlbumPlayer;
    if (!player)
        return;
    try {
        int entry = -1;
        if (cbArtists->Items().size() < 2) {
            QStringList files;
            for (int i = 0; i < Count(); ++i)
                if (Row(i).Tag)
                    files << Row(i).FullPath;
            player->LoadAlbum(files);
            const auto indexOfSong = [player, &path] {
                const std::vector<TStudioSong> songs = player->Songs();
                for (size_t i = 0; i < songs.size(); ++i)
                    if (songs[i].Path == path)
                        return int(i);
                return -1;
            };
            int index = indexOfSong();
            if (index < 0 && player->OpenFolder(QFileInfo(path).absolutePath()))
                index = indexOfSong();
            if (index < 0)
                return;
            const std::vector<TStudioSong> songs = player->Songs();
            if (!cbSongs->Items().contains(songs[size_t(index)].NumberedTitle))
                FillSongList();
            selectSongEntry(index);
            player->PlaySong(index, kPlayerDeck, startSecond);
            lbAlbumRating->SetItemIndex(RatingEntry(player->AlbumRating()));
            lbSongRating->SetItemIndex(RatingEntry(songs[size_t(index)].Rating));
            const QString caption = player->AlbumCaption();
            entry = cbAlbum->Items().indexOf(caption);
            if (entry < 0) {
                addHistoryEntry(player->CreateFromPlayer());
                entry = int(albumHistory_.size()) - 1;
            }
        } else {
            player->PlayFolder(path);
            if (player->IsPlaying()) {
                if (btnMute->Down())
                    player->MuteOutput();
                lbAlbumRating->SetItemIndex(0);
                lbSongRating->SetItemIndex(0);
                FillSongList();
                selectSongEntry(0);
            }
            const QString caption = player->AlbumCaption();
            for (size_t i = 0; i < albumHistory_.size() && entry < 0; ++i)
                if (albumHistory_[i].SingleFile)
                    entry = int(i);
            if (entry >= 0) {
                albumHistory_[size_t(entry)].Caption = caption;
                albumHistory_[size_t(entry)].Path = path;
                QStringList items = cbAlbum->Items();
                items[entry] = caption;
                cbAlbum->SetItems(items);
            } else {
                TStudioHistoryInfo single;
                single.Caption = caption;
                single.Folder = QFileInfo(path).absolutePath();
                single.SingleFile = true;
                single.Path = path;
                addHistoryEntry(single);
                entry = int(albumHistory_.size()) - 1;
            }
        }
        cbAlbum->SetItemIndex(entry);
    } catch (const std::exception&) {
        LogError(QStringLiteral("Editor: Exception in play: ") + path);
    }
}

void TfZorvane::addHistoryEntry(const TStudioHistoryInfo& entry)
{
    albumHistory_.push_back(entry);
    QStringList items = cbAlbum->Items();
    items << entry.Caption;
    cbAlbum->SetItems(items);
}

void TfZorvane::FillSongList()
{
    QStringList titles;
    if (services_.AlbumPlayer)
        for (const TStudioSong& song : services_.AlbumPlayer->Songs()) {
            if (titles.size() == kPlayerSongListMax)
                break;
            titles << song.NumberedTitle;
        }
    cbSongs->SetItems(titles);
    // The tray's "Songs" repeats the song box; choosing one plays it as the box does.
    mnTray->SetSongs(titles);
    for (int i = 0; i < mnTray->mnTraySongs->Count(); ++i)
        mnTray->mnTraySongs->Items(i)->OnClick = [this, i](vcl::TComponent*) {
            cbSongs->SetItemIndex(i);
            cbSongsChange();
        };
}

void TfZorvane::selectSongEntry(int index)
{
    cbSongs->SetItemIndex(index >= 0 && index < cbSongs->Items().size() ? index : 0);
}

void TfZorvane::btnPlayClick()
{
    TStudioAlbumPlayer* player = services_.AlbumPlayer;
    if (!player)
        return;
    const int state = player->State();
    if (state == 2) {
        player->TogglePause();
        return;
    }
    if (state == 1)
        return;
    if (const TFileRow* row = RowAt(FocusedIndex()); row && row->Tag)
        PlayFile(row->FullPath, 0);
}

void TfZorvane::btnPauseClick()
{
    TStudioAlbumPlayer* player = services_.AlbumPlayer;
    if (player && (player->State() == 1 || player->State() == 2))
        player->TogglePause();
}

void TfZorvane::btnStopClick()
{
    if (services_.AlbumPlayer)
        services_.AlbumPlayer->Stop(kPlayerDeck);
}

bool TfZorvane::playRowIfTagged(int index)
{
    const TFileRow* row = RowAt(index);
    if (!row || !row->Tag)
        return false;
    PlayFile(row->FullPath, 0);
    return true;
}

int TfZorvane::playingRowByPath() const
{
    if (playingPath_.isEmpty())
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (Row(i).FullPath.compare(playingPath_, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TfZorvane::btnPreviousClick()
{
    TStudioAlbumPlayer* player = services_.AlbumPlayer;
    if (!player)
        return;
    if (cbSongs->Items().size() == 1) {
        const int row = playingRowByPath();
        if (row > 0)
            playRowIfTagged(row - 1);
        return;
    }
    player->PlayPrevious(1);
}

void TfZorvane::btnNextClick()
{
    TStudioAlbumPlayer* player = services_.AlbumPlayer;
    if (!player)
        return;
    if (cbSongs->Items().size() == 1) {
        const int row = playingRowByPath();
        if (row >= 0 && row + 1 < Count())
            playRowIfTagged(row + 1);
        return;
    }
    player->PlayNext(1);
}

void TfZorvane::btnAutoplayClick()
{
    btnAutoplay->SetDown(!btnAutoplay->Down());
}

void TfZorvane::btnMuteClick()
{
    btnMute->Tag = btnMute->Tag == 1 ? 0 : 1;
    btnMute->SetDown(btnMute->Tag == 1);
    btnMute->SetCaption(btnMute->Tag == 1 ? QStringLiteral("Muted") : QStringLiteral("Mute"));
    if (TStudioAlbumPlayer* player = services_.AlbumPlayer) {
        if (btnMute->Tag == 1)
            player->MuteOutput();
        else
            player->UnmuteOutput();
    }
}

void TfZorvane::cVolumeBarChange(vcl::TTrackBar* bar)
{
    if (mirroringVolume_)
        return;
    const int volume = VolumeFromBar(bar->Position(), bar->Max());
    if (services_.AlbumPlayer)
        services_.AlbumPlayer->SetVolume(volume);
    if (bar != cVolumeBar2) {
        // The pop-up form's bar moves the tool bar's too, and its next opening starts there.
        mirroringVolume_ = true;
        cVolumeBar->SetPosition(bar->Position());
        cVolumeBar2->SetPosition(bar->Position());
        mirroringVolume_ = false;
    }
    mnTray->ShowVolume(volume);
}

void TfZorvane::OffsetBarChange()
{
    if (settingPositionBar_)
        return;
    tmSongPosChange->SetEnabled(false);
    tmSongPosChange->SetEnabled(true);
}

void TfZorvane::tmSongPosChangeTimer()
{
    tmSongPosChange->SetEnabled(false);
    if (services_.AlbumPlayer)
        services_.AlbumPlayer->SeekToFraction(SeekFractionFromBar(cOffsetBar->Position(), cOffsetBar->Max()));
}

void TfZorvane::setPositionBar(int position)
{
    settingPositionBar_ = true;
    cOffsetBar->SetPosition(position);
    settingPositionBar_ = false;
}

void TfZorvane::cbAlbumChange()
{
    TStudioAlbumPlayer* player = services_.AlbumPlayer;
    const int entry = cbAlbum->ItemIndex();
    if (!player || entry < 0 || entry >= int(albumHistory_.size()))
        return;
    const TStudioHistoryInfo info = albumHistory_[size_t(entry)];
    const QString source = info.SingleFile ? info.Path : info.Folder;
    if (!QFileInfo::exists(source)) {
        albumHistory_.erase(albumHistory_.begin() + entry);
        QStringList items = cbAlbum->Items();
        items.removeAt(entry);
        cbAlbum->SetItems(items);
        return;
    }
    if (info.SingleFile) {
        player->PlayFolder(info.Path);
        FillSongList();
        selectSongEntry(0);
        return;
    }
    if (!player->OpenFolder(info.Folder))
        return;
    FillSongList();
    player->PlaySong(info.Index, kPlayerDeck, info.Position);
    selectSongEntry(info.Index);
    lbAlbumRating->SetItemIndex(RatingEntry(player->AlbumRating()));
}

void TfZorvane::cbSongsChange()
{
    if (services_.AlbumPlayer && cbSongs->ItemIndex() >= 0)
        services_.AlbumPlayer->PlaySong(cbSongs->ItemIndex(), kPlayerDeck, 0);
}

void TfZorvane::btnVolumeClick()
{
    btnVolume->SetDown(!btnVolume->Down());
    if (!btnVolume->Down()) {
        if (frmVolume)
            frmVolume->Close();
        return;
    }
    if (!frmVolume) {
        frmVolume = new TfrmVolume(this);
        frmVolume->VolumeBar->SetRange(0, cVolumeBar2->Max());
        frmVolume->VolumeBar->OnChange = [this](vcl::TComponent*) { cVolumeBarChange(frmVolume->VolumeBar); };
        frmVolume->cbMute->SetVisible(false);
    }
    mirroringVolume_ = true;
    frmVolume->VolumeBar->SetPosition(cVolumeBar2->Position());
    mirroringVolume_ = false;
    frmVolume->OnCloseUp = [this](vcl::TComponent*) { btnVolume->SetDown(false); };
    frmVolume->PopupBelow(*btnVolume);
}

void TfZorvane::btnVolumeMouseDown()
{
    if (btnVolume->Down() && frmVolume)
        frmVolume->DetachCloseUp();
}

void TfZorvane::btnLocateSongClick()
{
    if (playingPath_.isEmpty())
        return;
    const QString folder = QFileInfo(playingPath_).absolutePath();
    // A folder outside the tree: the tree is rooted at its parent folder first.
    if (!activeTree_->SelectPath(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        activeTree_->SetRoot(parent == folder ? folder : parent);
        activeTree_->SelectPath(folder);
    }
}

void TfZorvane::btnShowPlayerClick()
{
    if (IsTheaterRunning())
        services_.PostBroadcast(gWmShowTheater, 0, 0);
    else
        services_.StartTheater();
}

void TfZorvane::cOffsetBarKeyUp(int key)
{
    if (key == vcl::VK_NUMPAD5)
        btnPlayClick();
}

// ---- the player's state events

int TfZorvane::PlayingItem() const
{
    return playingRowByPath();
}

bool TfZorvane::IsPlayingFile(const QString& path) const
{
    const TStudioAlbumPlayer* player = services_.AlbumPlayer;
    return player && (player->State() == 1 || player->State() == 2) && !playingPath_.isEmpty()
        && playingPath_.compare(path, Qt::CaseInsensitive) == 0;
}

int TfZorvane::PreviousPlayingItem() const
{
    if (previousPlayingPath_.isEmpty())
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (Row(i).FullPath.compare(previousPlayingPath_, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TfZorvane::showPlayingRows(const QString& path, bool clear)
{
    for (int row : {PlayingItem(), PreviousPlayingItem()})
        if (row >= 0)
            RepaintRow(row);
    if (clear) {
        playingPath_.clear();
        previousPlayingPath_.clear();
        return;
    }
    previousPlayingPath_ = playingPath_;
    playingPath_ = path;
    for (int row : {PlayingItem(), PreviousPlayingItem()})
        if (row >= 0)
            RepaintRow(row);
}

void TfZorvane::PlayerStateChanged(int code, const TStudioPlayEvent* song)
{
    if (StudioState == 2)
        return;
    Messages->PlayStateChanged(code, false);
    if ((code == 5 || code == 6) && song) {
        songPosition_ = song->Position;
        songLength_ = song->Length;
        const int entry = cbAlbum->ItemIndex();
        if (entry >= 0 && entry < int(albumHistory_.size()))
            albumHistory_[size_t(entry)].Position = song->Position;
        if (!tmSongPosChange->Enabled())
            setPositionBar(PositionBarFromSong(song->Position, song->Length, cOffsetBar->Max()));
        return;
    }
    TStudioAlbumPlayer* player = services_.AlbumPlayer;
    if (code < 1 || code > 4 || !player)
        return;
    PlayerState = player->State();
    const TPlayerButtons buttons = PlayerStateButtons(code, PlayerState);
    if (buttons.LocateSongChanged) {
        btnLocateSong->SetEnabled(buttons.LocateSongEnabled);
        mnTray->CheckSong(code == 1 && song ? song->Index : -1);
    }
    if (code == 1 && song)
        lbSongRating->SetItemIndex(RatingEntry(song->Rating));
    btnPause->SetDown(buttons.PauseDown);
    for (vcl::TSpeedButton* button : {btnPause, btnStop, btnPrevious, btnNext})
        button->SetEnabled(buttons.TransportEnabled);
    if (buttons.ResetPositionBar)
        setPositionBar(0);
    cOffsetBar->SetEnabled(buttons.PositionBarEnabled);
    if (code == 1 && song) {
        selectSongEntry(song->Index);
        const int entry = cbAlbum->ItemIndex();
        if (entry >= 0 && entry < int(albumHistory_.size())) {
            albumHistory_[size_t(entry)].Index = song->Index;
        } else {
            for (size_t i = 0; i < albumHistory_.size(); ++i)
                if (albumHistory_[i].SingleFile) {
                    albumHistory_[i].Caption = song->ArtistAlbum;
                    QStringList items = cbAlbum->Items();
                    items[int(i)] = song->ArtistAlbum;
                    cbAlbum->SetItems(items);
                    break;
                }
        }
    }
    if (code == 3)
        showPlayingRows(QString(), true);
    else if (song)
        showPlayingRows(song->Path, false);
    if (code == 4 && cbArtists->Items().size() > 1) {
        const int row = PlayingItem();
        if (row >= 0 && row + 1 < Count())
            playRowIfTagged(row + 1);
    }
    mnTray->ApplyButtons(buttons);
}

void TfZorvane::playerStatusTick()
{
    if (TStudioAlbumPlayer* player = services_.AlbumPlayer)
        mnTray->CheckVolumeEntry(StatusTrayVolumeIndex(player->GetVolume(), btnMute->Tag == 1));
    const TFileRow* focused = RowAt(FocusedIndex());
    btnPlay->SetEnabled(focused && focused->Tag);
    mnTray->mnTrayPlay->SetEnabled(btnPlay->Enabled());
    btnImagePane->Tag = spFiles->PaneVisible(2) ? 1 : 0;
    btnImagePane->SetDown(btnImagePane->Tag == 1);
}
