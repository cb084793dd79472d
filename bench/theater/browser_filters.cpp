// The album browser's filters and type-ahead over a library of 10,000 albums: a type-ahead jump
// to the first album of an artist near the end of the list (target: under 10 ms); a click on a
// decade entry and the walk over the albums it leaves (the part of the click before the
// repaint; target for the click with its repaint: under 100 ms); an album search by titles and
// artists, scored, re-sorted and walked (the same target); a search that no title or artist
// matches, so that it runs again over the 100,000 song titles (the same target); the preview
// bands rebuilt under each album order (target: under 20 ms); the folder bar's levels of a start
// folder with 500 sub-folders, as each repaint of the folder row makes them. The window's repaint is left out.
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/album_orders.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/folder_levels.h"
#include "theater/window/filters/preview_bands.h"
#include "theater/window/keys/key_input.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kAlbums = 10'000;
constexpr int kSongsPerAlbum = 10;
// Entry indexes of the filter row.
constexpr int kSeventiesEntry = 43;

// A library of kAlbums albums of 2,000 artists, years 1950 to 2009, in the default order.
class Library {
public:
    Library()
    {
        static const bool model = [] {
            InitLibraryModel();
            return true;
        }();
        (void)model;
        for (int i = 0; i < kAlbums; ++i) {
            auto album = std::make_unique<TAlbum>();
            // The artists' first letters run from "a" to "z" through the list.
            album->Artist = QChar(u'a' + i * 26 / kAlbums)
                + QStringLiteral("rtist %1").arg(i / 5, 4, 10, QLatin1Char('0'));
            album->Title = QStringLiteral("Album %1 of the collection").arg(i);
            album->Year = 1950 + i % 60;
            album->Genre = QStringLiteral("Genre %1").arg(i % 40);
            album->PlayedSeconds = (i * 7919) % 36000;
            for (int track = 1; track <= kSongsPerAlbum; ++track) {
                auto tag = std::make_unique<TMP3Tag>();
                tag->SetArtist(album->Artist);
                tag->SetAlbum(album->Title);
                // One song of the whole library has a word no title or artist holds.
                tag->SetTitle(i == kAlbums - 7 && track == 4
                                  ? QStringLiteral("Nightingale Lament")
                                  : QStringLiteral("Song %1 of %2").arg(track).arg(i));
                tag->SetTrackNumber(track);
                tag->Valid = true;
                album->AddSong(new TSong(album.get(), std::move(tag)));
            }
            list.Append(album.get());
            albums.push_back(std::move(album));
        }
        list.Sort(false);
    }
    ~Library() { list.Clear(); }

    TAlbumList list;
    std::vector<std::unique_ptr<TAlbum>> albums;
};

class KeysHost final : public TKeyInputHost {
public:
    explicit KeysHost(TAlbumListIterator& it) : iterator(it) {}
    void ResetAutoFullImageTimer() override {}
    bool ExecuteHotkey(int) override { return false; }
    bool RunMenuShortcut(int, unsigned) override { return false; }
    bool SearchBoxHasKeys() override { return false; }
    void SelectSearchBoxText() override {}
    void SetArrowCursor() override {}
    void RestoreCursor() override {}
    bool TheaterMode() override { return true; }
    bool FullscreenPicOpen() override { return false; }
    void ToggleFullscreenPic() override {}
    void ExitFullscreenPic() override {}
    int VisibleAlbums() override { return 6; }
    int FilteredAlbums() override { return kAlbums; }
    int BrowserPosition() override { return 0; }
    void ScrollBrowserIn(int, int) override {}
    void ScrollBrowserByKeys(int, bool) override {}
    bool HasSelectedAlbum() override { return false; }
    void MoveSelectionBy(int) override {}
    bool AutoScrollRunning() override { return false; }
    void StartAutoScroll(int, int, int) override {}
    void StopAutoScroll() override {}
    bool QuickHelpOn() override { return false; }
    void LeaveQuickHelp() override {}
    void QuickHelpKey() override {}
    bool IsSearchActive() override { return false; }
    void EndSearch() override {}
    void EditStartDirs() override {}
    void ShowStudio() override {}
    void ShowOptions() override {}
    void ShowTypedText(const QString&) override {}
    TAlbumListIterator* BrowserIterator() override { return &iterator; }
    bool OrderedByTitle() override { return false; }
    bool DefaultOrderShown() override { return true; }
    bool IgnoreArtistThe() override { return false; }
    void MoveBrowserTo(TAlbum* album) override { found = album; }

    TAlbumListIterator& iterator;
    TAlbum* found = nullptr;
};

void BM_TypeAheadJump10000(benchmark::State& state)
{
    Library library;
    TAlbumListIterator iterator(&library.list, nullptr);
    iterator.First();
    KeysHost host(iterator);
    TKeyInput keys(host);
    // Every character starts a new text: the search runs from the first album each time.
    keys.NextSearchGap = -1;
    for (auto _ : state) {
        // "z": the artists of the last 385 albums, reached after walking the rest of the list.
        host.found = nullptr;
        keys.FormKeyPress(QLatin1Char('z'));
        if (!host.found || !host.found->Artist.startsWith(u'z'))
            state.SkipWithError("no artist with z was found");
    }
}
BENCHMARK(BM_TypeAheadJump10000)->Unit(benchmark::kMillisecond)->Iterations(50);

class FiltersHost final : public TTheaterFiltersHost {
public:
    explicit FiltersHost(Library& l) : library(l), iterator(&l.list, nullptr) { iterator.Wrap = true; }
    TAlbumList& ShownAlbums() override { return library.list; }
    const TAlbumList& LibraryAlbums() override { return library.list; }
    TAlbum* BrowserCurrentAlbum() override { return iterator.CurrentAlbum(); }
    void LocateBrowserAlbum(TAlbum* album) override
    {
        if (!iterator.Locate(album))
            iterator.First();
    }
    void BrowserFirstValidAlbum() override { iterator.First(); }
    void BrowserSkipToValidAlbum() override
    {
        if (!iterator.IsValid())
            iterator.First();
    }
    void SetBrowserSearchMarker(int) override {}
    void RecordHistoryChange() override {}
    void RecordHistorySortChange() override {}
    void StepHistoryBack() override {}
    void RedrawScreen() override {}
    void ShowHelpMessage(int) override {}
    void SetWaitCursor(bool) override {}
    bool CtrlHeld() override { return false; }
    bool LoadSimilarArtists(const QString&) override { return false; }
    QString PlayingArtist() override { return {}; }
    void BuildChartAlbums() override {}
    int ChartPosition(const TAlbum*) override { return -1; }
    void SetSearchBoxActive(bool, const QString& text) override { box = text; }
    QString SearchBoxText() override { return box; }
    bool SearchBoxEnabled() override { return true; }
    QStringList StartFolders() override { return {}; }
    void CancelFolderScan() override {}

    Library& library;
    TAlbumListIterator iterator;
    QString box;
};

// The library, the filters over it and the browser's iterator through them, on its first album.
struct FilteredLibrary {
    FilteredLibrary()
    {
        host.iterator.Filter = &filters.Cache;
        host.iterator.First();
    }
    Library library;
    FiltersHost host {library};
    TTheaterFilters filters {nullptr, host, 2009};
};

void BM_DecadeEntryClick10000(benchmark::State& state)
{
    FilteredLibrary f;
    TTheaterFilters& filters = f.filters;
    std::size_t expected = 0;
    for (const auto& album : f.library.albums)
        expected += album->Year >= 1970 && album->Year <= 1979 ? 1 : 0;
    for (auto _ : state) {
        // On, then off again: each is a click.
        filters.FilterEntryClick(kSeventiesEntry);
        const std::size_t seventies = filters.VisibleAlbums().size();
        filters.FilterEntryClick(kSeventiesEntry);
        if (seventies != expected)
            state.SkipWithError("the seventies shown are not the library's");
    }
    state.counters["clicks"] = benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecadeEntryClick10000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AlbumSearch10000(benchmark::State& state)
{
    FilteredLibrary f;
    TTheaterFilters& filters = f.filters;
    // The search's end empties the box: each search starts from its own copy of the text.
    const QString text = QStringLiteral("album 999");
    for (auto _ : state) {
        filters.BeginSearch(text, true, true, false);
        const std::size_t found = filters.VisibleAlbums().size();
        filters.EndSearch(false, true, true);
        // "Album 999", "Album 9990" .. "Album 9999".
        if (found != 11)
            state.SkipWithError("the search did not find the albums with the text");
    }
}
BENCHMARK(BM_AlbumSearch10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// What runs when the search's 500 ms delay ends: no album title or artist matches the text, so
// every album is scored again with its song titles (100,000 of them), the list re-sorted and
// walked.
void BM_AlbumSearchWithSongTitles10000(benchmark::State& state)
{
    FilteredLibrary f;
    TTheaterFilters& filters = f.filters;
    const QString text = QStringLiteral("nightingale");
    for (auto _ : state) {
        filters.SearchPlus = false;
        filters.BeginSearch(text, true, true, false);
        const std::vector<TAlbum*> found = filters.VisibleAlbums();
        const bool plus = filters.SearchPlus;
        filters.EndSearch(false, true, true);
        if (!plus)
            state.SkipWithError("the search did not go on to the song titles");
        else if (found.empty() || found.front() != f.library.albums[kAlbums - 7].get())
            state.SkipWithError(("the song title's album is not first: " + std::to_string(found.size())
                                 + " found, first "
                                 + (found.empty() ? QString() : found.front()->Title).toStdString())
                                    .c_str());
    }
    state.counters["songs"] = double(kAlbums * kSongsPerAlbum);
}
BENCHMARK(BM_AlbumSearchWithSongTitles10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The bands rebuilt as a repaint does after the list changed: the albums the filters leave,
// walked in the order, and their groups. Argument: the album order.
void BM_PreviewBandsRebuild10000(benchmark::State& state)
{
    FilteredLibrary f;
    const int order = int(state.range(0));
    f.library.list.Compare = order;
    f.library.list.Sort(false);
    TBandContext context;
    std::size_t groups = 0;
    for (auto _ : state) {
        const std::vector<TAlbum*> albums = f.filters.VisibleAlbums();
        const std::vector<TBandGroup> built = BuildBandGroups(albums, order, context);
        groups = built.size();
        if (albums.size() != std::size_t(kAlbums) || built.empty())
            state.SkipWithError("the bands do not cover the library");
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_PreviewBandsRebuild10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Arg(kAlbumOrderDefault)
    ->Arg(kAlbumOrderTitle)
    ->Arg(kAlbumOrderGenre)
    ->Arg(kAlbumOrderYear)
    ->Arg(kAlbumOrderSecondsPlayed);

}  // namespace

namespace {

// The folder row's levels at each repaint: 10,000 album folders, 500 sub-folders of one folder
// below the start folder, that folder selected and its level open.
void BM_FolderLevels500SubFolders(benchmark::State& state)
{
    QStringList folders;
    for (int i = 0; i < kAlbums; ++i)
        folders << QStringLiteral("/music/big/%1ub %2/cd %3")
                       .arg(QChar(u'a' + i % 500 % 26))
                       .arg(i % 500)
                       .arg(i / 500);
    std::size_t subFolders = 0;
    for (auto _ : state) {
        const std::vector<TFolderLevel> levels
            = FolderLevels(QStringLiteral("/music"), QStringLiteral("/music/big"), folders, true);
        subFolders = levels.size() == 2 ? std::size_t(levels[1].SubFolders.size()) : 0;
        if (subFolders != 500)
            state.SkipWithError("the level does not list the 500 sub-folders");
    }
    state.counters["subfolders"] = double(subFolders);
}
BENCHMARK(BM_FolderLevels500SubFolders)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
