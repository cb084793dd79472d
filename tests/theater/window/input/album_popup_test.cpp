/*
 * Fills TAlbumPopupFacts by hand, passes them to AlbumPopupState and compares the returned
 * TAlbumPopupState with expected names, caption ids, tags and enabled flags. A state is a plain
 * result keyed by menu item name, so most of the checks need neither a window nor a menu. The
 * smaller state functions are checked the same way from a single argument. The last case takes the
 * other half of the path: a state written by hand goes through ApplyPopupState into a real
 * TPopupMenu, and the items that stay visible are read back.
 */
#include "theater/window/input/album_popup.h"

#include "platform/vcl/menus.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <set>

// The album menu's visibility rules as one table: the kind bits an element registers with its
// menu and the facts of the moment give exactly one set of visible items. The sets below are
// worked out from the rules by hand, per item.

namespace {

using namespace popup_kind;

// Reduces the Visible map to the names whose flag is true. An item stored as false and an item
// absent from the map give the same result, so the table below compares what the user would see
// and not how the map was filled.
std::set<QString> visibleItems(const TAlbumPopupState& state)
{
    std::set<QString> names;
    for (const auto& [name, visible] : state.Visible)
        if (visible)
            names.insert(name);
    return names;
}

// Splits a blank-separated list into a set. Order and repeats don't matter, and an empty string
// gives an empty set. The expected lists are built from adjoining literals, so a literal that is
// continued must end in a blank, or the names on both sides of the seam would fuse into one.
std::set<QString> names(const char* list)
{
    std::set<QString> out;
    for (const QString& n : QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.insert(n);
    return out;
}

// One situation and its outcome. The kind bits and the callback together make up the input, the
// visible list is the whole expected set, and the description is printed when the row fails.
struct Row {
    const char* what;
    int kind;
    std::function<void(TAlbumPopupFacts&)> facts;
    const char* visible;
};

TEST(AlbumPopup, KindBitsAndContextGiveTheVisibleItems)
{
    // Each row names only the facts that differ from a default TAlbumPopupFacts. Neighbouring rows
    // are often near copies, so the difference between their lists shows what the changed facts
    // do.
    const Row rows[] = {
        {"a cover of the album browser", kBrowserAlbum | 0x100 | kAlbum,
         [](TAlbumPopupFacts& f) {
             f.HasAlbum = true;
             // Every row that expects mnAddToNewPlaylist and mnAlbumAddToPlaylist sets this fact.
             // The next row leaves it at its default and loses both items.
             f.CustomRendererIdle = true;
         },
         "mnArtistShowSimilar mnAddToNewPlaylist mnAlbumAddToPlaylist mnInternetQueryArtist "
         "mnInternetQueryAlbum "
         "mnInternetAlbumURLs mnImage mnImageSearch mnAutoArtSearch "
         "mnAutoArtBatchSearch mnImageRename mnImageRenameOptions "
         "mnMainImageRefresh mnFiles mnToGo mnFilesRefresh mnFilesManageFolder mnFilesExplore "
         "mnStudioEditTags2 mnStudioSearchInternet2"},
        {"the same cover while the custom playlist is busy, with web links and the outside player",
         kBrowserAlbum | kAlbum,
         [](TAlbumPopupFacts& f) {
             // Compared with the row above, the facts set here bring in five names:
             // mnExtPlayerPlayIn, mnInternet, mnLastFMMyPage, N1 and mnFilesOpenWith.
             f.HasAlbum = true;
             f.AlbumHasWebLinks = true;
             f.ExtPlayerPlayIn = true;
             f.ScrobblerUser = true;
             f.FilesOpenWithEntries = true;
         },
         "mnArtistShowSimilar mnExtPlayerPlayIn mnInternet mnLastFMMyPage N1 mnInternetQueryArtist "
         "mnInternetQueryAlbum mnInternetAlbumURLs mnImage mnImageSearch "
         "mnAutoArtSearch "
         "mnAutoArtBatchSearch mnImageRename mnImageRenameOptions mnMainImageRefresh mnFiles mnToGo "
         "mnFilesRefresh mnFilesManageFolder "
         "mnFilesExplore "
         "mnStudioEditTags2 mnStudioSearchInternet2 mnFilesOpenWith"},
        {"a song row of a queue", kSong | kQueueEntry,
         [](TAlbumPopupFacts& f) {
             f.HasSong = true;
             // An album is known here, yet no picture item is expected, because the kind lacks
             // kAlbum. Knowing the album is not enough to bring in the groups that belong to an
             // album element.
             f.HasAlbum = true;
         },
         "mnRemoveFromPlaylist mnRemoveAlbumFromPlaylist mnInternetAlbumURLs mnLyrics "
         "mnLyricsSearch mnLyricsSearchAuto mnLyricsEdit mnLyricsClear mnLyricsSongInstrumental "
         "mnLyricsSearchAllAuto "
         "mnSelectAll mnClearSelection mnFiles mnToGo mnFilesExplore mnStudioEditTags2 "
         "mnStudioSearchInternet2"},
        {"a song row of the artist playlist's queue", kSong | kQueueEntry,
         [](TAlbumPopupFacts& f) {
             f.HasSong = true;
             f.HasAlbum = true;
             // The sole difference from the row above, and it removes exactly one item:
             // mnRemoveFromPlaylist goes while mnRemoveAlbumFromPlaylist stays.
             f.ContextIsArtistRenderer = true;
         },
         "mnRemoveAlbumFromPlaylist mnInternetAlbumURLs mnLyrics mnLyricsSearch "
         "mnLyricsSearchAuto mnLyricsEdit mnLyricsClear mnLyricsSongInstrumental mnLyricsSearchAllAuto "
         "mnSelectAll "
         "mnClearSelection mnFiles mnToGo mnFilesExplore mnStudioEditTags2 mnStudioSearchInternet2"},
        {"a song that is not part of the list the menu acts on", kSong | kQueueEntry,
         [](TAlbumPopupFacts& f) {
             f.HasSong = true;
             f.HasAlbum = true;
             // This fact is true by default, which is why the two rows above show removal items
             // without setting it. Turned off, it takes away both mnRemoveFromPlaylist and
             // mnRemoveAlbumFromPlaylist and leaves the other items as they were.
             f.ClickedInCompilation = false;
         },
         "mnInternetAlbumURLs mnLyrics mnLyricsSearch mnLyricsSearchAuto mnLyricsEdit "
         "mnLyricsClear mnLyricsSongInstrumental mnLyricsSearchAllAuto mnSelectAll mnClearSelection mnFiles "
         "mnToGo "
         "mnFilesExplore mnStudioEditTags2 mnStudioSearchInternet2"},
        {"the artist information text on the main picture", kArtistInfo | kMainPicture | kInfoText,
         [](TAlbumPopupFacts& f) {
             // A song alone does not bring the lyrics items: none is expected here, since the kind
             // has no kSong bit and MainPictureShowsLyrics is not set.
             f.HasSong = true;
             f.HasAlbum = true;
             f.HasItemOrOwner = true;
             // Idle, but still without the two add-to-playlist items. The next row, whose kind is
             // kArtistInfo alone, gets them.
             f.CustomRendererIdle = true;
         },
         "mnArtistShowAlbums mnInternetQueryArtist mnInternetAlbumURLs mnInfo "
         "mnInfoSearch "
         "mnInfoEdit mnInfoCopy mnInfoPaste mnFiles mnToGo mnFilesExplore mnStudioEditTags2 "
         "mnStudioSearchInternet2"},
        {"the artist information area without the picture", kArtistInfo,
         [](TAlbumPopupFacts& f) {
             f.HasAlbum = true;
             f.CustomRendererIdle = true;
         },
         "mnAddToNewPlaylist mnAlbumAddToPlaylist mnInternetQueryArtist mnInternetAlbumURLs "
         ""
         "mnFiles mnToGo"},
        {"lyrics on the main picture", kMainPicture,
         [](TAlbumPopupFacts& f) {
             f.HasSong = true;
             f.HasAlbum = true;
             // Brings in the lyrics group without the kSong bit, and with it mnLyricsCopy and
             // mnLyricsPaste, which the song rows don't have.
             f.MainPictureShowsLyrics = true;
         },
         "mnLyrics mnLyricsSearch mnLyricsSearchAuto mnLyricsEdit mnLyricsClear mnLyricsSongInstrumental "
         "mnLyricsSearchAllAuto mnLyricsCopy mnLyricsPaste mnFiles mnToGo mnFilesExplore mnStudioEditTags2 "
         "mnStudioSearchInternet2"},
        {"the album picture on the main picture", kAlbum | kMainPicture,
         [](TAlbumPopupFacts& f) {
             f.HasAlbum = true;
             f.PictureFileShown = true;
             f.AlbumPictureModeShown = true;
             // Separate from FilesOpenWithEntries: this one goes with mnImageOpenWith, the other
             // with mnFilesOpenWith.
             f.ImageOpenWithEntries = true;
         },
         "mnInternetQueryArtist mnInternetQueryAlbum mnInternetAlbumURLs mnImage "
         "mnImageSetFront mnAutoArtSearch mnAutoArtBatchSearch mnImageDelete mnImageEdit mnImageSearch "
         "mnImageOpenWith mnImageRename mnImageRenameOptions mnImageIsFront mnImageIsBack mnImageIsCD "
         "mnImageIsInlet "
         "mnImageIsFrontInside mnMainImageRefresh mnImageStoreInFiles mnFiles mnToGo mnFilesRefresh "
         "mnFilesManageFolder "
         "mnFilesExplore mnStudioEditTags2 mnStudioSearchInternet2"},
        {"an artist picture on the main picture: no renames after the album", kArtistInfo | kMainPicture,
         [](TAlbumPopupFacts& f) {
             f.HasAlbum = true;
             // A picture file without AlbumPictureModeShown keeps the delete, edit and search
             // items, but not the rename, store and mnImageIs items of the album picture row. It
             // is also the one row that expects mnToGo without mnFiles.
             f.PictureFileShown = true;
         },
         "mnInternetQueryArtist mnInternetAlbumURLs mnImage mnImageSetFront "
         "mnImageDelete mnImageEdit mnImageSearch mnMainImageRefresh mnToGo"},
        {"the main picture of an entry without the picture menu", kAlbum | kMainPicture | kNoPictureMenu,
         [](TAlbumPopupFacts& f) { f.HasAlbum = true; },
         "mnInternetQueryArtist mnInternetQueryAlbum mnInternetAlbumURLs mnFiles mnToGo "
         "mnFilesRefresh mnFilesManageFolder mnFilesExplore mnStudioEditTags2 mnStudioSearchInternet2"},
        {"the albums selected in the browser", kSelectedAlbums | kBrowserAlbum | kAlbum,
         [](TAlbumPopupFacts& f) {
             f.HasAlbum = true;
             f.CustomRendererIdle = true;
             // mnPlayInQueue is expected in this row alone, the one that sets queue mode. The
             // kSelectedAlbums bit also cuts the menu down: kBrowserAlbum and kAlbum are set as
             // for a single cover, but the picture, tag and folder items are gone.
             f.CustomRendererQueueMode = true;
             f.ExtPlayerPlayIn = true;
         },
         "mnAddToNewPlaylist mnAlbumAddToPlaylist mnPlayInQueue mnExtPlayerPlayIn mnInternetAlbumURLs "
         "mnSelectAll mnClearSelection mnFiles mnToGo"},
        {"an album cell of the history column", kHistoryCell | kAlbum,
         [](TAlbumPopupFacts& f) {
             f.HasAlbum = true;
             // Unlike a browser cover, a history cell has no picture group and gains
             // mnRemoveAlbum, mnRemoveArtist and the two selection items.
             f.CustomRendererIdle = true;
         },
         "mnArtistShowSimilar mnAddToNewPlaylist mnAlbumAddToPlaylist mnInternetQueryArtist "
         "mnInternetQueryAlbum "
         "mnInternetAlbumURLs mnSelectAll mnClearSelection mnRemoveAlbum mnRemoveArtist "
         "mnFiles mnToGo mnFilesRefresh mnFilesManageFolder mnFilesExplore mnStudioEditTags2 "
         "mnStudioSearchInternet2"},
        {"a playlist cell of the history column", kHistoryCell | kPlaylistHistoryCell,
         [](TAlbumPopupFacts& f) {
             f.HasCompilation = true;
             // Even with both a compilation and an album known, a playlist cell is left with three
             // items.
             f.HasAlbum = true;
         },
         "mnInternetAlbumURLs mnFiles mnToGo"},
        {"a playlist tab", kPlaylistTab, [](TAlbumPopupFacts& f) { f.HasCompilation = true; },
         "mnPlaylistClear2 mnDeletePlaylist mnRemovePlaylist mnNewPlaylist mnPlayListClear "
         "mnPlaylistRefreshImage "
         "mnFiles mnToGo"},
        {"a playlist stored in a file", kPlaylistFile | kAlbum,
         [](TAlbumPopupFacts& f) { f.HasCompilation = true; },
         "mnRemoveFromPlaylist mnRemoveAlbumFromPlaylist mnArtistShowSimilar mnInternetQueryArtist "
         "mnInternetQueryAlbum mnInternetAlbumURLs mnSelectAll mnClearSelection "
         "mnPlaylistEditFilename mnNewPlaylist mnPlayListClear mnFiles mnToGo mnFilesRefresh "
         "mnFilesManageFolder "
         "mnFilesExplore mnStudioEditTags2 mnStudioSearchInternet2"},
    };
    for (const Row& row : rows) {
        // Built anew for each row, so a fact set by one callback can't leak into the next row.
        TAlbumPopupFacts facts;
        facts.Kind = row.kind;
        row.facts(facts);
        // Comparing whole sets catches an item that shows without being listed as well as a listed
        // one that is missing. A new menu item therefore has to be added to every row in which it
        // becomes visible.
        EXPECT_EQ(visibleItems(AlbumPopupState(facts)), names(row.visible)) << row.what;
    }
}

// Reads single entries with at(), which throws for a missing key, so these checks also require the
// state to hold an entry for the item. Two contexts are set against each other: a song row and the
// browser's selection.
TEST(AlbumPopup, CaptionsEnablingAndTagsFollowTheContext)
{
    TAlbumPopupFacts song;
    song.Kind = kSong | kPlaylistTab;
    song.HasSong = true;
    const TAlbumPopupState songState = AlbumPopupState(song);
    // The caption of one and the same item depends on the context: help id 780 for a song and 781
    // for the selected albums below.
    EXPECT_EQ(songState.CaptionHelpId.at(QStringLiteral("mnRemoveAlbumFromPlaylist")), 780);
    EXPECT_EQ(songState.Tag.at(QStringLiteral("mnSelectAll")), 0) << "the song list's own selection";
    EXPECT_EQ(songState.Tag.at(QStringLiteral("mnClearSelection")), 0);
    EXPECT_FALSE(songState.Enabled.at(QStringLiteral("mnInternetAlbumURLs"))) << "no album context";

    TAlbumPopupFacts selection;
    selection.Kind = kSelectedAlbums | kBrowserAlbum | kAlbum | kQueueEntry;
    selection.HasAlbum = true;
    const TAlbumPopupState selectionState = AlbumPopupState(selection);
    EXPECT_EQ(selectionState.CaptionHelpId.at(QStringLiteral("mnRemoveAlbumFromPlaylist")), 781);
    // The tag differs from the 0 of the song row, so a handler shared by both menus can tell which
    // selection it is meant to change.
    EXPECT_EQ(selectionState.Tag.at(QStringLiteral("mnSelectAll")), -2) << "the browser's selection";
    EXPECT_TRUE(selectionState.Enabled.at(QStringLiteral("mnInternetAlbumURLs")));
    EXPECT_FALSE(selectionState.visible(QStringLiteral("mnAlbumAddToPlaylist"))) << "inside a list";

    TAlbumPopupFacts info;
    info.Kind = kArtistInfo | kMainPicture;
    EXPECT_EQ(AlbumPopupState(info).CaptionHelpId.at(QStringLiteral("mnImage")), 783);

    TAlbumPopupFacts picture;
    picture.Kind = kAlbum | kMainPicture;
    picture.PictureFileShown = true;
    picture.AlbumPictureModeShown = true;
    EXPECT_TRUE(AlbumPopupState(picture).Enabled.at(QStringLiteral("mnImageSetFront")));
    // A state does not follow later changes of its facts. After this change the function has to be
    // called again, and only then is mnImageSetFront disabled.
    picture.PictureIsFront = true;
    EXPECT_FALSE(AlbumPopupState(picture).Enabled.at(QStringLiteral("mnImageSetFront")))
        << "the front picture is already the front picture";
}

TEST(AlbumPopup, TheSmallerMenusFollowTheirOneFact)
{
    EXPECT_EQ(visibleItems(PlaylistPopupState(kNewPlaylistArea)), names("mnPlayListNew"));
    EXPECT_EQ(visibleItems(PlaylistPopupState(kPlaylistTab)),
              names("mnPlayListRemove mnPlayListDelete mnPlayListExport mnPlayListRename mnPlayListClear"));
    EXPECT_EQ(visibleItems(ArtistInfoPopupState(true)),
              names("mnArtistBrowseTo mnArtistPlay2 mnArtistShuffle2 mnArtistShuffleSimilar2 "
                    "mnArtistPlayBest2 mnArtistShuffleBest2"));
    // An empty list stands for the empty set here: with false, not one item is visible.
    EXPECT_EQ(visibleItems(ArtistInfoPopupState(false)), names(""));
    // Refresh and cancel exclude each other during a scan. The refresh item also changes its
    // caption, from id 786 when idle to 785.
    const TAlbumPopupState scanning = StartDirPopupState(true);
    EXPECT_FALSE(scanning.Enabled.at(QStringLiteral("mnStartDirRefresh")));
    EXPECT_TRUE(scanning.Enabled.at(QStringLiteral("mnCancelScan")));
    EXPECT_EQ(scanning.CaptionHelpId.at(QStringLiteral("mnStartDirRefresh")), 785);
    EXPECT_EQ(StartDirPopupState(false).CaptionHelpId.at(QStringLiteral("mnStartDirRefresh")), 786);
}

TEST(AlbumPopup, AppliedToAMenuTheSeparatorsBetweenVisibleGroupsStay)
{
    vcl::TPopupMenu menu(nullptr);
    // Places separators where they could be left over: at the start, at the end, doubled, and on
    // both sides of an item that gets hidden.
    const QStringList layout = {QStringLiteral("-"),
                                QStringLiteral("mnFiles"),
                                QStringLiteral("-"),
                                QStringLiteral("mnImage"),
                                QStringLiteral("-"),
                                QStringLiteral("-"),
                                QStringLiteral("mnRemoveAlbum"),
                                QStringLiteral("-"),
                                QStringLiteral("mnToGo"),
                                QStringLiteral("-")};
    for (const QString& name : layout) {
        auto* item = new vcl::TMenuItem(&menu);
        item->SetCaption(name == QLatin1String("-") ? name : name + QStringLiteral(" caption"));
        // Separators stay unnamed and have no entry in the state, so whether they show has to come
        // from the items around them.
        if (name != QLatin1String("-"))
            item->Name = name;
        menu.Items()->Add(item);
    }
    TAlbumPopupState state;
    // With mnImage hidden, three separators lie between mnFiles and mnRemoveAlbum. They must
    // collapse into one, while the first and the last in the menu disappear because no visible
    // item lies beyond them.
    state.Visible = {{QStringLiteral("mnFiles"), true},
                     {QStringLiteral("mnImage"), false},
                     {QStringLiteral("mnRemoveAlbum"), true},
                     {QStringLiteral("mnToGo"), true}};
    ApplyPopupState(menu.Items(), state);
    QStringList shown;
    for (int i = 0; i < menu.Items()->Count(); ++i)
        if (menu.Items()->Items(i)->Visible())
            shown << (menu.Items()->Items(i)->IsLine() ? QStringLiteral("-") : menu.Items()->Items(i)->Name);
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("mnFiles - mnRemoveAlbum - mnToGo"));
}

}  // namespace
