#include "tests/support/browser_filter_host.h"

#include "library/model/album.h"
#include "library/model/album_orders.h"

namespace zv::test {

BrowserFilterHost::BrowserFilterHost(const std::vector<TAlbum*>& albums) : albums_(albums)
{
    filters_ = TBrowserFilters {&search, &folders, &genres,    &charts,  &similar,
                                &rating, &years,   &forgotten, &popular, &date};
    // One chain, as the window's: every filter asks the rest of it first.
    search.AppendFilter(&folders);
    search.AppendFilter(&genres);
    search.AppendFilter(&charts);
    search.AppendFilter(&similar);
    search.AppendFilter(&rating);
    search.AppendFilter(&years);
    search.AppendFilter(&forgotten);
    search.AppendFilter(&popular);
    search.AppendFilter(&date);
    historyTimer.SetInterval(5000);
    // The window's album iterator goes round the list and skips what the filters reject before
    // the list is re-filtered.
    iterator.Wrap = true;
    iterator.Filter = &search;
    iterator.SetList(&shown, 0);
    SortFilterList();
}

BrowserFilterHost::~BrowserFilterHost() = default;

void BrowserFilterHost::BeginSearch(const QString& Text)
{
    calls.append(QStringLiteral("search ") + Text);
    for (TAlbum* album : albums_) {
        const bool hit = album->Title.contains(Text, Qt::CaseInsensitive)
            || album->Artist.contains(Text, Qt::CaseInsensitive);
        album->SearchScore = hit ? 1.0 : 0.0;
    }
    search.SearchText = Text;
    search.SetEnabled(true);
    search.Changed();
}

void BrowserFilterHost::EndSearch()
{
    calls.append(QStringLiteral("end search"));
    search.SetEnabled(false);
}

void BrowserFilterHost::SetSortIndex(int Index)
{
    // The window re-sorts as soon as its order changes.
    sortIndex = Index >= 0 && Index < kSortTableSize ? Index : -1;
    SortFilterList();
}

void BrowserFilterHost::SortFilterList()
{
    if (!sortFilterOn)
        return;
    TAlbum* first = iterator.CurrentAlbum();
    // Sorted from the library's order each time: the default order takes similar artist names
    // as equal, so its result depends on the order it starts from, and a state restored from the
    // history must show the albums as they were.
    shown.Clear();
    for (TAlbum* album : albums_)
        shown.Append(album);
    shown.SetCompare(sortIndex >= 0 ? gAlbumSortTable[sortIndex] : gDefaultAlbumCompare);
    shown.Sort(false);
    if (!first || !search.Accept(first) || !iterator.Locate(first))
        iterator.First();
}

QString BrowserFilterHost::GetFirstAlbumName()
{
    const TAlbum* album = iterator.CurrentAlbum();
    return album ? album->Title : QString();
}

void BrowserFilterHost::LoadSimilarArtists(const QString& Artist)
{
    calls.append(QStringLiteral("similar ") + Artist);
}

void BrowserFilterHost::SetRestoringFromHistory(bool On)
{
    restoring = On;
}

std::vector<TAlbum*> BrowserFilterHost::ShownAlbums() const
{
    std::vector<TAlbum*> out;
    for (int i = 0; i < shown.Count(); ++i) {
        if (iterator.Accepts(i))
            out.push_back(shown.GetAlbum(i));
    }
    return out;
}

QString BrowserFilterHost::ShownTitles() const
{
    QStringList titles;
    for (const TAlbum* album : ShownAlbums())
        titles.append(album->Title);
    return titles.join(QStringLiteral(", "));
}

}  // namespace zv::test
