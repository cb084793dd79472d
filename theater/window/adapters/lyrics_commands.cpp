// The album menu's lyrics and artist-text commands on the window: the clicked song, else the one
// that plays (or played last), and the clicked album, else the latest one. The searches go to
// the lyrics workers; the texts stored, removed or pasted go to the lyrics store, and the overlay
// follows when the song or its artist is the one it shows.

#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/web_browser.h"
#include "tags/facade/mp3_tag.h"
#include "theater/dialogs/edit_text_form.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/screen_layout.h"
#include "theater/window/base/window.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/query_sites.h"
#include "theater/window/picture/lyrics_queue.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/picture/painter.h"
#include "theater/window/picture/timing.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {

// The stored text that marks a song as instrumental.
const QString kInstrumental = QStringLiteral("[Instrumental]");
// The values kept in a song's LyricsState. setSongLyrics picks 0 for empty text, 4 for text equal
// to the instrumental marker and 3 for other text.
constexpr int kLyricsStateNone = 0;
constexpr int kLyricsStateStored = 3;
constexpr int kLyricsStateInstrumental = 4;
// What the lyrics editor adds to the width it is given.
constexpr int kEditorMargin = 30;

// The window's lyrics worker as the target of the queued searches.
class TWorkerQueue final : public TLyricsQueueTarget {
public:
    explicit TWorkerQueue(TLyricsSearch& search) : search_(search) {}
    // Turns one song into a request for the worker. The song must have a tag, because the search
    // info is built from the tag object itself.
    void QueueTrackSearch(TSong* song) override
    {
        const TLyricsOptions options = search_.Options();
        auto request = std::make_unique<TLyricsRequest>();
        request->Info
            = TLyricsSearchInfo::CreateForTrack(song, *song->Tag, options.SearchFiles, options.SearchWeb);
        request->FileName = song->FullPath();
        // Ownership of the request passes to the search here, so it cannot be used afterwards.
        search_.QueueTrack(std::move(request));
    }
    void ResetFailures() override { search_.ResetFailures(); }

private:
    // Borrowed: a queue lives on the stack for one command, and the search has to outlive it.
    TLyricsSearch& search_;
};

}  // namespace

// The switch finishes the commands on stored text, the clipboard and the web. The three search
// commands break out of it and are handled below, where SearchAllAgain has no test of its own: it
// is what remains at the end.
void TWindowMenuHost::LyricsCommand(TLyricsMenuCommand command)
{
    const TPopupContext& popup = mouse_->Popup;
    // Song and album fall back separately, so a click that gave only an album pairs it with the
    // latest song. Either may still be null, which the branches and helpers test for.
    TSong* song = popup.PopupSong ? popup.PopupSong : views_.GetLatestSong();
    TAlbum* album = popup.PopupAlbum ? popup.PopupAlbum : views_.GetLatestAlbum();
    switch (command) {
    case TLyricsMenuCommand::SongInstrumental:
        setSongLyrics(song, kInstrumental);
        return;
    case TLyricsMenuCommand::AlbumInstrumental:
        setAlbumLyrics(album, kInstrumental);
        return;
    case TLyricsMenuCommand::Clear:
        setSongLyrics(song, QString());
        return;
    case TLyricsMenuCommand::ClearAll:
        setAlbumLyrics(album, QString());
        return;
    case TLyricsMenuCommand::Edit:
        editSongLyrics(song);
        return;
    case TLyricsMenuCommand::Paste: {
        const QString text = QGuiApplication::clipboard()->text();
        // Empty text means removal to setSongLyrics, so a clipboard without text has to stop here
        // or it would wipe the song's lyrics.
        if (!text.isEmpty())
            setSongLyrics(song, text);
        return;
    }
    case TLyricsMenuCommand::Copy:
        // Copies the lines the overlay holds at the moment, not the stored lyrics of the clicked
        // song.
        if (mainPainter_)
            QGuiApplication::clipboard()->setText(mainPainter_->Overlay.Lines().join(QLatin1Char('\n')));
        return;
    case TLyricsMenuCommand::SearchGoogle:
        if (album && querySites_ && querySites_->LyricsSiteIndex >= 0)
            RunWebQuery(1, querySites_->Sites.Templates[querySites_->LyricsSiteIndex], album->GetArtistText(),
                        true, album->GetTitleOrFolder() + QStringLiteral(" lyrics"));
        return;
    case TLyricsMenuCommand::SearchSong:
    case TLyricsMenuCommand::SearchAllMissing:
    case TLyricsMenuCommand::SearchAllAgain:
        break;
    }
    if (command == TLyricsMenuCommand::SearchSong) {
        // A playlist's entry is no song of an album to search for.
        if (!(album && album->IsPlaylist()))
            LookUpLyrics(song);
        return;
    }
    if (command == TLyricsMenuCommand::SearchAllMissing) {
        QueueMissingLyrics(album, true);
        return;
    }
    if (!lyricsSearch_)
        return;
    TWorkerQueue queue(*lyricsSearch_);
    // Hands each song straight to QueueLyricsSearch, without QueueAlbumLyrics and its retry
    // switch. The failures are reset once, before the loop.
    if (album && album->Songs) {
        queue.ResetFailures();
        for (int i = 0; i < album->Songs->Count(); ++i)
            QueueLyricsSearch(album->Songs->GetSong(i), queue);
    }
    window_.MarkRedrawNeeded();
}

// The failures are reset even when retryFailed is false; the flag itself only travels on to
// QueueAlbumLyrics.
void TWindowMenuHost::QueueMissingLyrics(TAlbum* album, bool retryFailed)
{
    if (!album || !lyricsSearch_)
        return;
    TWorkerQueue queue(*lyricsSearch_);
    queue.ResetFailures();
    QueueAlbumLyrics(album, false, retryFailed, queue);
    window_.MarkRedrawNeeded();
}

// The playlist test is on the song's own album, while LyricsCommand tests the clicked one, and the
// two need not be the same. Failures are not reset here, unlike in the album searches.
void TWindowMenuHost::LookUpLyrics(TSong* song)
{
    if (!song || !lyricsSearch_ || (song->Album && song->Album->IsPlaylist()))
        return;
    TWorkerQueue queue(*lyricsSearch_);
    QueueLyricsSearch(song, queue);
    window_.MarkRedrawNeeded();
}

// The store is written before the overlay loads the song again, so that it finds the new text. The
// reload needs painter mode 1, the lyrics mode, and the very song object that is latest.
// Repainting is left to the caller.
void TWindowMenuHost::StoreLyrics(TSong* song, const QString& text, int state)
{
    if (!song || !song->Tag || !gLyricsStore)
        return;
    gLyricsStore->SetLyrics(*song->Tag, text);
    song->LyricsState = state;
    if (mainPainter_ && song == views_.GetLatestSong() && mainPainter_->Mode() == 1)
        mainPainter_->LoadLyricsOfSong(song);
}

void TWindowMenuHost::setSongLyrics(TSong* song, const QString& text, bool redraw)
{
    // StoreLyrics makes the same tests, but they are needed here too: otherwise a song that cannot
    // be stored would still cause a repaint.
    if (!song || !song->Tag || !gLyricsStore)
        return;
    if (text.isEmpty())
        StoreLyrics(song, text, kLyricsStateNone);
    else
        StoreLyrics(song, text, text == kInstrumental ? kLyricsStateInstrumental : kLyricsStateStored);
    if (redraw)
        views_.RedrawScreen(mainPainter_ && mainPainter_->OverlayOn() ? MainPicFlags::kOverlayText : 0,
                            nullptr);
    else
        window_.MarkRedrawNeeded();
}

void TWindowMenuHost::setAlbumLyrics(TAlbum* album, const QString& text)
{
    if (!album || !album->Songs)
        return;
    // Passing false only marks the window for each song, so an album of 12 songs costs one
    // RedrawScreen after the loop instead of twelve.
    for (int i = 0; i < album->Songs->Count(); ++i)
        setSongLyrics(album->Songs->GetSong(i), text, false);
    views_.RedrawScreen(MainPicFlags::kOverlayText, nullptr);
}

void TWindowMenuHost::editSongLyrics(TSong* song)
{
    if (!song || !song->Tag || !gLyricsStore)
        return;
    // A local copy is edited, so cancelling leaves the store as it was. Saving an emptied text
    // removes the lyrics and sets the state to 0.
    QString text = gLyricsStore->GetLyrics(*song->Tag, true);
    if (editInLyricsEditor(text))
        setSongLyrics(song, text);
}

bool TWindowMenuHost::editInLyricsEditor(QString& text)
{
    // The editor takes the width and adds its margin.
    TfrmEditText editor(nullptr);
    // At least 1, even when the picture box has no width. With a box 800 wide the text gets 400
    // and the editor counts as 430; on a window at left 100 and 1200 wide it starts at 100 + (1200
    // - 430) / 2 = 485.
    const int width = std::max(1, layout_.MainImageRect.Width() / 2);
    const vcl::TRect window = window_.Form().BoundsRect();
    const int outerWidth = width + kEditorMargin;
    editor.SetBounds(window.Left + (window.Width() - outerWidth) / 2,
                     window.Top + (window.Height() - editor.Height()) / 2, editor.Width(), editor.Height());
    // A local copy, because the editor gets a pointer to its font, which must stay valid until
    // EditText returns. Without a painter the default settings supply the font.
    const TOverlaySettings overlay = mainPainter_ ? mainPainter_->OverlaySettings() : TOverlaySettings();
    return editor.EditText(text, &overlay.Font, -1, width);
}

void TWindowMenuHost::ArtistTextCommand(TArtistTextMenuCommand command)
{
    const TPopupContext& popup = mouse_->Popup;
    TSong* song = popup.PopupSong ? popup.PopupSong : views_.GetLatestSong();
    switch (command) {
    case TArtistTextMenuCommand::Paste: {
        // An empty clipboard would silently remove the text: "Clear" is there for that.
        const QString text = QGuiApplication::clipboard()->text();
        if (song && !text.isEmpty())
            setArtistText(song->Artist(), text);
        return;
    }
    case TArtistTextMenuCommand::Clear:
        if (song)
            setArtistText(song->Artist(), QString());
        return;
    case TArtistTextMenuCommand::Edit: {
        // The overlay's artist is the latest song's, whatever was clicked.
        TSong* latest = views_.GetLatestSong();
        if (!latest || !gLyricsStore)
            return;
        int date = 0;
        QString text = gLyricsStore->GetArtistText(latest->Artist(), date, true);
        if (editInLyricsEditor(text))
            setArtistText(latest->Artist(), text);
        return;
    }
    }
}

void TWindowMenuHost::setArtistText(const QString& artist, const QString& text)
{
    if (artist.isEmpty() || !gLyricsStore)
        return;
    gLyricsStore->AddArtistText(artist, text, true);
    const TSong* latest = views_.GetLatestSong();
    // The comparison ignores case, so a text stored for "the band" also refreshes an overlay on
    // "The Band". Mode 2 is the painter's artist text; in another mode the store changes and the
    // window is only marked for a redraw.
    if (mainPainter_ && latest && latest->Artist().compare(artist, Qt::CaseInsensitive) == 0
        && mainPainter_->Mode() == 2) {
        mainPainter_->LoadArtistText(latest->Artist());
        views_.RedrawScreen(MainPicFlags::kOverlayText, nullptr);
    }
    window_.MarkRedrawNeeded();
}
