/*
 * Turns option flags and measured widths into plain layout values, without touching a window. The
 * bar functions work from left to right, each position built on the one before, so changing one
 * width shifts what follows. PlaceFieldEdits takes the result of AlignFieldPanels and works inside
 * its panels.
 */
#include "studio/identification/expert_layout.h"

#include <QStringLiteral>

#include <algorithm>

namespace expertlayout {

// The lower bound is applied last, so it wins if the bounds ever cross.
int Clamp(int low, int high, int value)
{
    return std::max(low, std::min(high, value));
}

}  // namespace expertlayout

TExpertLayout ApplyExpertLayout(const TSourcePanelState& state, bool editFieldsInBottomPanel)
{
    TExpertLayout layout;
    layout.FileFilterBand = state.ShowFileFilter;
    layout.CopyTextBand = state.ShowCopyText && !editFieldsInBottomPanel;
    layout.AutoCorrectButton = !state.ExpertInfoBar;
    layout.ExpertSourceButtons = state.ExpertInfoBar;
    if (!state.ExpertInfoBar) {
        layout.IdentifyCaption = QStringLiteral("Identify File(s)");
        layout.SearchLookupCaption = QStringLiteral("Search Brainz Album");
    }
    layout.SubmissionBand = state.ShowSubmission;
    layout.ArtistAlbumBand = state.ShowArtistAlbum;
    layout.CompactAlbumPanel = !state.ShowArtistAlbum;
    layout.AlbumBoxInAlbumsPanel = state.ShowArtistAlbum;
    return layout;
}

TLookupBarLayout LayoutLookupBar(const TLookupBarMetrics& m)
{
    using expertlayout::Clamp;
    TLookupBarLayout layout;
    const int w = m.GroupWidth;
    if (m.AlbumBoxInAlbumsPanel) {
        const int a = w - m.AlbumSearchButtonWidth - 14;
        // The artist edit gives up the "VA" button's width, so both together match the title edit.
        // With a = 500 and a button of 30, the artist gets 220 and the title 250.
        layout.ArtistEditWidth
            = std::min(250 - m.VariousArtistsWidth, std::max(50, a / 2 - m.VariousArtistsWidth));
        layout.TitleEditWidth = Clamp(50, 250, a / 2);
        layout.AlbumEditWidth = Clamp(50, 250, w - m.AlbumEditLeft - m.AlbumSearchButtonWidth - 14);
        layout.AlbumBoxWidth = Clamp(50, 250, w - m.AlbumsPanelLeft - 12);
        layout.GenreBoxLeft = m.GenreBoxLeft;
    } else {
        layout.CompactPanelAtLeftEdge = true;
        // The artist, title and album widths stay at -1 here. At w = 400 the release box is 188
        // wide and the genre box starts at 196.
        layout.AlbumBoxWidth = Clamp(50, 250, w / 2 - 12);
        layout.GenreBoxLeft = w / 2 - 4;
    }
    // Leaves room for the button and margins: w = 400, left 196 and a button of 24 give a width of
    // 168 and put the button at 368.
    layout.GenreBoxWidth = Clamp(50, 200, w - layout.GenreBoxLeft - m.RememberButtonWidth - 12);
    layout.RememberButtonLeft = layout.GenreBoxLeft + layout.GenreBoxWidth + 4;
    return layout;
}

TColumnAlignedBar AlignFieldPanels(const std::array<int, 12>& w, int editAlbumButtonWidth, int yearPanelWidth)
{
    TColumnAlignedBar bar;
    auto& [track, title, artist, album, year, genre] = bar.Fields;
    track = {0, w[0] + w[1]};
    // The title panel and the button share columns 2 to 5. Narrow or hidden columns can make this
    // width negative; PlaceFieldEdits floors the edit at 0.
    title = {track.Left + track.Width, w[2] + w[3] + w[4] + w[5] - editAlbumButtonWidth};
    bar.EditAlbumButtonLeft = title.Left + title.Width;
    artist = {bar.EditAlbumButtonLeft + editAlbumButtonWidth, w[6]};
    album = {artist.Left + artist.Width, w[7]};
    year = {album.Left + album.Width, yearPanelWidth};
    genre = {year.Left + year.Width, w[9] + 50};
    bar.RenameBoxLeft = genre.Left + w[9];
    return bar;
}

TFieldEditPlaces PlaceFieldEdits(const TColumnAlignedBar& bar, int editGenresButtonWidth)
{
    constexpr int kInset = 2;
    constexpr int kYearEditWidth = 32;
    constexpr int kArrowWidth = 16;
    const auto& [track, title, artist, album, year, genre] = bar.Fields;
    TFieldEditPlaces places;
    // A panel too narrow for its edit leaves it at width 0, never negative.
    const auto inset = [](int width) { return TFieldPanelPlace {kInset, std::max(0, width)}; };
    places.Track = inset(track.Width - 2 * kInset);
    places.Title = inset(title.Width - 5);
    places.Artist = inset(artist.Width - 2);
    places.Album = inset(album.Width - 2);
    places.Year = {kInset, kYearEditWidth};
    // Worked from the right edge inwards: a genre panel of 150 with a button of 20 puts the button
    // at 130 and makes the boxes 128, 112 and 96 wide.
    places.EditGenres = {std::max(0, genre.Width - editGenresButtonWidth), editGenresButtonWidth};
    places.MyGenres = {0, std::max(0, places.EditGenres.Left - 2)};
    places.GenreList = {0, std::max(0, places.MyGenres.Width - kArrowWidth)};
    places.GenreEdit = {0, std::max(0, places.GenreList.Width - kArrowWidth)};
    return places;
}
