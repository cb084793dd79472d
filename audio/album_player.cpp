/*
 * Turns the studio's requests into engine calls: an album, folder or file becomes the
 * compilation's contents, an index or a filtered step picks a song from it, and PlaySong hands
 * that song to a deck. The engine's events come back through HandlePlayStateChange, which makes
 * the next step when a song has ended. Songs travel as raw pointers, so the compilation, the
 * engine and ownAlbum_ can all depend on the same objects. An album made here may therefore be
 * freed only after the compilation has let go of it and the decks holding its songs are released.
 */
#include "audio/album_player.h"

#include <algorithm>
#include <exception>

#include "foundation/text/log.h"
#include "library/filters/rating_filter.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/compilation_iterator.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

TAlbumPlayer* gAlbumPlayer = nullptr;

TAlbumPlayer::TAlbumPlayer(win::HWND studioWindow)
    : compilation_(std::make_unique<TCompilation>(QString(), QString())),
      skipFilter_(std::make_unique<TFilterRating>(-2, 3, -1, 3, true, true)),
      engine_(std::make_unique<TAudioManager>(studioWindow, 1000, 0))
{
    // The callback holds a bare this, so the engine must not outlive the player; the destructor
    // sees to that.
    engine_->OnPlayStateChange
        = [this](TAudioManager* sender, int deck, int flags, int code, TSongInPlay* song) {
              HandlePlayStateChange(sender, deck, flags, code, song);
          };
}

TAlbumPlayer::~TAlbumPlayer()
{
    // The engine goes first, while the albums still exist: its decks may hold songs of ownAlbum_,
    // and its events call back into this object.
    engine_->Shutdown();
    engine_.reset();
    // The members are the caller's albums or ownAlbum_, which goes after the compilation.
    compilation_.reset();
}

void TAlbumPlayer::Shutdown()
{
    // The engine object stays, so GetAudioManager still returns it; the destructor calls its
    // Shutdown a second time.
    engine_->Shutdown();
}

void TAlbumPlayer::MuteOutput()
{
    if (TAudioDevice* deck = engine_->GetCurrentDeck())
        deck->SetVolume(0);
}

void TAlbumPlayer::UnmuteOutput()
{
    if (TAudioDevice* deck = engine_->GetCurrentDeck())
        deck->SetVolume(100);
}

bool TAlbumPlayer::IsPlaying() const
{
    return engine_->IsPlaying();
}

bool TAlbumPlayer::IsPlayingOtherFile(const QString& fileName) const
{
    return IsPlaying() && currentFile_.compare(fileName, Qt::CaseInsensitive) != 0;
}

TAudioManager* TAlbumPlayer::GetAudioManager() const
{
    return engine_.get();
}

TAlbum* TAlbumPlayer::GetCurrentAlbum() const
{
    if (compilation_->Members->Count() == 0)
        return nullptr;
    if (selectedAlbum_ == -1)
        return compilation_.get();
    return compilation_->Members->GetAlbum(selectedAlbum_);
}

void TAlbumPlayer::takeAlbum(TAlbum* album)
{
    // The compilation moves to the new album before the old own album is freed, or it would refer
    // to freed members. An album that is ownAlbum_ itself is kept.
    compilation_->CopyFrom(album);
    if (ownAlbum_.get() != album)
        dropOwnAlbum();
    // Gives 0, the first album, when there are members, and -1 when there are none: min(0, 3 - 1)
    // = 0, min(0, 0 - 1) = -1.
    selectedAlbum_ = std::min(0, compilation_->Members->Count() - 1);
}

void TAlbumPlayer::dropOwnAlbum()
{
    if (!ownAlbum_)
        return;
    // A deck can still hold a song of this album, even one that is not the current deck, so each
    // is checked before the songs are freed.
    for (int deck = 0; deck < TAudioManager::kDeckCount; ++deck) {
        const TSong* song = engine_->GetDeckSong(deck);
        if (song != nullptr && ownAlbum_->IndexOfSong(song) >= 0)
            engine_->ReleaseDeck(deck);
    }
    ownAlbum_.reset();
}

void TAlbumPlayer::LoadAlbum(TAlbum* album, bool play)
{
    if (album == nullptr) {
        compilation_->Clear();
        dropOwnAlbum();
        selectedAlbum_ = -1;
        return;
    }
    takeAlbum(album);
    for (int i = 0; i < compilation_->Members->Count(); ++i) {
        TAlbum* member = compilation_->Members->GetAlbum(i);
        member->LoadFromFolder(member->Folder, false);
    }
    if (play && GetCurrentAlbum() != nullptr)
        PlayIndex(0, 0);
}

void TAlbumPlayer::OpenFolder(const QString& folder, bool play)
{
    if (compilation_->Folder.compare(folder, Qt::CaseInsensitive) != 0) {
        std::unique_ptr<TAlbum> album(TAlbum::CreateFromFolder(folder, false));
        TAlbum* raw = album.get();
        // ownAlbum_ must still hold the previous album here, so that takeAlbum can release its
        // decks and free it in order. Assigning the new album first would free the old one under
        // the compilation and the decks.
        takeAlbum(raw);
        ownAlbum_ = std::move(album);
    }
    if (play && GetCurrentAlbum() != nullptr)
        PlayIndex(0, 0);
}

void TAlbumPlayer::ShowFolder(const QString& folder)
{
    if (compilation_->Folder.compare(folder, Qt::CaseInsensitive) != 0)
        OpenFolder(folder, false);
    else
        compilation_->ReplaceByFirstMember();
}

void TAlbumPlayer::PlayFolder(const QString& path)
{
    // Set even if the album turns out empty and nothing plays; otherwise PlaySong replaces it with
    // the song's own path.
    currentFile_ = path;
    std::unique_ptr<TAlbum> album(TAlbum::CreateFromFile(path, true));
    TAlbum* raw = album.get();
    takeAlbum(raw);
    ownAlbum_ = std::move(album);
    TAlbum* current = GetCurrentAlbum();
    if (current != nullptr && current->Songs->Count() > 0)
        PlayIndex(0, 0);
}

bool TAlbumPlayer::PlaySong(TSong* song, int deck, int startSeconds)
{
    if (song == nullptr) {
        // Stops the engine's current deck, whatever deck was passed in.
        engine_->StopDeck(engine_->GetCurrentDeckIndex(), true, 0, true);
        return false;
    }
    if (!song->Tag)
        throw EMP3("song with invalid tag");
    const bool started = engine_->PlaySong(deck, song, 0, false, -1);
    currentFile_ = song->FullPath();
    // The window's messages are not served here: a song that ended meanwhile would start the
    // next one inside this call, and an album of short songs would nest without bound. The
    // engine has set the length the seek needs by now.
    const TSongInPlay* inPlay = engine_->GetSongInPlay(deck);
    // The engine seeks by fraction: 30 s into a 120 s song is 0.25, and 200 s is capped at 1.0.
    // The cast keeps the division from being an integer one, and a length of 0 skips the seek.
    if (startSeconds != 0 && inPlay != nullptr && inPlay->Song != nullptr && inPlay->Length > 0)
        engine_->SeekToFraction(deck, std::min(static_cast<double>(startSeconds) / inPlay->Length, 1.0));
    return started;
}

bool TAlbumPlayer::PlayIndex(int index, int startSeconds)
{
    TAlbum* album = GetCurrentAlbum();
    if (album == nullptr || index < 0 || index >= album->Songs->Count())
        return false;
    return PlaySong(album->Songs->GetSong(index), deck_, startSeconds);
}

void TAlbumPlayer::TogglePause()
{
    if (engine_->IsPaused())
        engine_->StartDeck(engine_->GetCurrentDeckIndex(), false);
    else
        engine_->PauseDeck(engine_->GetCurrentDeckIndex(), false);
}

void TAlbumPlayer::Stop(int deck)
{
    engine_->StopDeck(deck, true, 0, true);
}

void TAlbumPlayer::SeekToFraction(double fraction)
{
    // Acts on the player's own deck_, whereas TogglePause asks the engine for its current deck.
    engine_->SeekToFraction(deck_, fraction);
}

bool TAlbumPlayer::playStep(int n, bool forward)
{
    TSong* const start = engine_->GetLatestSong();
    TSong* song = start;
    for (int i = 0; i < n; ++i) {
        TSong* next = stepInFilter(song, skipFilter_.get(), forward);
        if (next == nullptr)
            break;
        song = next;
    }
    // Steps can lead back to the start: with three accepted songs A, B, C and n = 3 the walk goes
    // B, C, A. That counts as nothing to play, as does n = 0, so the song is not restarted.
    if (song == nullptr || song == start)
        return false;
    return PlaySong(song, engine_->GetCurrentDeckIndex(), 0);
}

bool TAlbumPlayer::PlayNext(int n)
{
    return playStep(n, true);
}

bool TAlbumPlayer::PlayPrevious(int n)
{
    return playStep(n, false);
}

TSong* TAlbumPlayer::NextSongInFilter(TSong* song, TFilter* filter) const
{
    return stepInFilter(song, filter, true);
}

TSong* TAlbumPlayer::PrevSongInFilter(TSong* song, TFilter* filter) const
{
    return stepInFilter(song, filter, false);
}

TSong* TAlbumPlayer::stepInFilter(TSong* song, TFilter* filter, bool forward) const
{
    if (song == nullptr || engine_->GetLatestSong() == nullptr)
        return nullptr;
    TCompilationIterator walk(compilation_.get(), true, nullptr, nullptr);
    walk.Wrap = true;
    walk.AlbumIterator->Wrap = true;
    walk.LocateSong(song);
    // A song that is not in the compilation has no neighbours; returning it unchanged makes
    // playStep report false.
    if (walk.CurrentSong() != song)
        return song;
    // Every song once at most: a song the compilation lists twice must not make the walk
    // circle for ever.
    int songsLeft = 0;
    // The total over all albums bounds the walk: albums of 10 and 12 songs allow 22 steps.
    for (int i = 0; i < compilation_->Members->Count(); ++i)
        songsLeft += compilation_->Members->GetAlbum(i)->Songs->Count();
    while (songsLeft-- > 0) {
        if (forward)
            walk.NextSong(1);
        else
            walk.PriorSong(1);
        TSong* found = walk.CurrentSong();
        // Back at the starting song the round is complete. It is returned without asking the
        // filter, so the result may be a song the filter rejects.
        if (found == nullptr || found == song)
            return song;
        if (filter == nullptr || filter->Accept(found))
            return found;
    }
    return song;
}

void TAlbumPlayer::HandlePlayStateChange(TAudioManager* sender, int deck, int flags, int code,
                                         TSongInPlay* songInPlay)
{
    // Remembered before the listener runs, because the listener may start a song itself. If the
    // latest song has changed afterwards, the automatic step is left out so that it does not
    // replace that choice.
    TSong* const ended = code == kPlayStateEnded ? engine_->GetLatestSong() : nullptr;
    if (OnPlayStateChange)
        OnPlayStateChange(sender, deck, flags, code, songInPlay);
    if (code != kPlayStateEnded || engine_->GetLatestSong() != ended)
        return;
    // The engine calls this inside its own handlers; what the next song raises ends here.
    try {
        // False also when no other song is accepted, so a lone song ends in a stop and does not
        // repeat.
        if (!PlayNext(1))
            Stop(0);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Exception in TAlbumPlayer.HandlePlayStateChange: ")
                 + QString::fromLocal8Bit(e.what()));
        Stop(0);
    }
}
