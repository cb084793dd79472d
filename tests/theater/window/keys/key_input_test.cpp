#include "theater/window/keys/key_input.h"

#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/hot_key_manager.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/virtual_keys.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

// The theater's own keys and type-ahead on a recording host over a small album list, with the
// fake clock for the pauses between typed characters and the fake input state for held keys.

namespace {

class KeysHost : public TKeyInputHost {
public:
    QStringList log;
    bool hotkeyTakes = false;
    int menuKey = 0;  // the key a menu item has as its shortcut
    bool boxHasKeys = false;
    bool theater = true;
    bool fullscreenPic = false;
    bool autoScroll = false;
    bool selected = false;
    bool quickHelp = false;
    bool search = false;
    bool byTitle = false;
    bool defaultOrder = true;
    bool ignoreThe = false;
    int visible = 5;
    int filtered = 40;
    int position = 12;
    QString typed;
    TAlbumListIterator* iterator = nullptr;

    void ResetAutoFullImageTimer() override {}
    bool ExecuteHotkey(int) override { return hotkeyTakes; }
    bool RunMenuShortcut(int key, unsigned shift) override
    {
        const bool taken = menuKey == vcl::HotKeyOfKey(key, shift);
        if (taken)
            log << QStringLiteral("menu item");
        return taken;
    }
    bool SearchBoxHasKeys() override { return boxHasKeys; }
    void SelectSearchBoxText() override { log << QStringLiteral("select box text"); }
    void SetArrowCursor() override { log << QStringLiteral("arrow"); }
    void RestoreCursor() override { log << QStringLiteral("cursor"); }
    bool TheaterMode() override { return theater; }
    bool FullscreenPicOpen() override { return fullscreenPic; }
    void ToggleFullscreenPic() override { log << QStringLiteral("toggle picture"); }
    void ExitFullscreenPic() override { log << QStringLiteral("exit picture"); }
    int VisibleAlbums() override { return visible; }
    int FilteredAlbums() override { return filtered; }
    int BrowserPosition() override { return position; }
    void ScrollBrowserIn(int albums, int ms) override
    {
        log << QStringLiteral("scroll %1 in %2").arg(albums).arg(ms);
    }
    void ScrollBrowserByKeys(int albums, bool page) override
    {
        log << QStringLiteral("scroll %1 %2").arg(albums).arg(page ? "page" : "arrow");
    }
    bool HasSelectedAlbum() override { return selected; }
    void MoveSelectionBy(int step) override { log << QStringLiteral("select %1").arg(step); }
    bool AutoScrollRunning() override { return autoScroll; }
    void StartAutoScroll(int albums, int step, int ms) override
    {
        autoScroll = true;
        log << QStringLiteral("timer %1 %2 %3ms").arg(albums).arg(step).arg(ms);
    }
    void StopAutoScroll() override
    {
        autoScroll = false;
        log << QStringLiteral("timer off");
    }
    bool QuickHelpOn() override { return quickHelp; }
    void LeaveQuickHelp() override
    {
        quickHelp = false;
        log << QStringLiteral("leave help");
    }
    void QuickHelpKey() override { log << QStringLiteral("help"); }
    bool IsSearchActive() override { return search; }
    void EndSearch() override
    {
        search = false;
        log << QStringLiteral("end search");
    }
    void EditStartDirs() override { log << QStringLiteral("library manager"); }
    void ShowStudio() override { log << QStringLiteral("studio"); }
    void ShowOptions() override { log << QStringLiteral("options"); }
    void ShowTypedText(const QString& text) override { typed = text; }
    TAlbumListIterator* BrowserIterator() override { return iterator; }
    bool OrderedByTitle() override { return byTitle; }
    bool DefaultOrderShown() override { return defaultOrder; }
    bool IgnoreArtistThe() override { return ignoreThe; }
    void MoveBrowserTo(TAlbum* album) override
    {
        iterator->Locate(album);
        log << QStringLiteral("to ") + album->Artist + QStringLiteral(" / ") + album->Title;
    }
};

class KeyInput : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Ordered by artist, as the default order shows them.
        const char* const rows[][2] = {
            {"Aaliyah", "One in a Million"},
            {"ABBA", "Arrival"},
            {"Abba Gold", "Hits"},
            {"Bjork", "Post"},
            {"Blur", "Parklife"},
            {"The Beatles", "Abbey Road"},
            {"The Cure", "Disintegration"},
            {"Zappa", "Apostrophe"},
        };
        for (const auto& row : rows) {
            auto album = std::make_unique<TAlbum>();
            album->Artist = QString::fromUtf8(row[0]);
            album->Title = QString::fromUtf8(row[1]);
            list_.Append(album.get());
            albums_.push_back(std::move(album));
        }
        iterator_.Wrap = true;
        iterator_.SetList(&list_, 0);
        host_.iterator = &iterator_;
    }
    void TearDown() override
    {
        albums_.clear();
        ModelTest::TearDown();
    }

    void type(const QString& text, int pauseMs = 0)
    {
        for (QChar c : text) {
            keys_.FormKeyPress(c);
            clock_.Advance(pauseMs);
        }
    }
    QString current() const { return iterator_.CurrentAlbum()->Artist; }
    // A key pressed and released.
    void press(int key, unsigned shift = 0)
    {
        keys_.FormKeyDown(key, shift);
        keys_.FormKeyUp(key, shift);
    }

    vcl::FakeClock clock_ {5'000'000};
    vcl::FakeInputState input_;
    std::vector<std::unique_ptr<TAlbum>> albums_;
    TAlbumList list_;
    TAlbumListIterator iterator_;
    KeysHost host_;
    TKeyInput keys_ {host_};
};

TEST_F(KeyInput, TypedLettersWithinTheGapMakeOneText)
{
    struct Case {
        const char* name;
        int pauseMs;
        int gap;
        const char* text;
        const char* artist;
    };
    const Case cases[] = {
        {"500 ms apart: one text", 500, 1000, "ab", "ABBA"},
        {"1500 ms apart: the second letter alone", 1500, 1000, "b", "Bjork"},
        {"999 ms is still inside the gap", 999, 1000, "ab", "ABBA"},
        {"exactly the gap starts anew", 1000, 1000, "b", "Bjork"},
        {"a negative gap never continues", 0, -1, "b", "Bjork"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iterator_.First();
        keys_.NextSearchGap = c.gap;
        clock_.Advance(5000);
        type(QStringLiteral("ab"), c.pauseMs);
        EXPECT_EQ(keys_.TypeAheadText(), QString::fromUtf8(c.text));
        EXPECT_EQ(host_.typed, QString::fromUtf8(c.text)) << "the search box shows the typed text";
        EXPECT_EQ(current(), QString::fromUtf8(c.artist));
    }
}

TEST_F(KeyInput, ASpaceOrASymbolNeverStartsAText)
{
    type(QStringLiteral("bl"));
    ASSERT_EQ(current(), QStringLiteral("Blur"));
    host_.log.clear();
    for (const QString& key : {QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("!")}) {
        clock_.Advance(2000);
        type(key);
        EXPECT_EQ(keys_.TypeAheadText(), QStringLiteral("bl")) << "nothing changes, not even the shown text";
        EXPECT_EQ(host_.typed, QStringLiteral("bl"));
    }
    EXPECT_TRUE(host_.log.isEmpty()) << host_.log.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(current(), QStringLiteral("Blur"));
    // Inside a text a space counts: "the c" finds "The Cure", not "The Beatles".
    clock_.Advance(2000);
    type(QStringLiteral("the c"));
    EXPECT_EQ(current(), QStringLiteral("The Cure"));
}

TEST_F(KeyInput, ArtistSearchFollowsTheOptionAndTheOrder)
{
    // "Ignore 'the'": "be" finds The Beatles; without the option nothing starts with "be".
    host_.ignoreThe = true;
    type(QStringLiteral("be"));
    EXPECT_EQ(current(), QStringLiteral("The Beatles"));
    clock_.Advance(2000);
    iterator_.First();
    host_.ignoreThe = false;
    host_.log.clear();
    type(QStringLiteral("be"));
    EXPECT_EQ(current(), QStringLiteral("Bjork")) << "\"b\" moved it, \"be\" fits no album: it stays";
    EXPECT_EQ(keys_.TypeAheadText(), QStringLiteral("be")) << "the text stays";
    EXPECT_EQ(host_.log, QStringList {QStringLiteral("to Bjork / Post")});

    // Continued in the default order the search goes on from the current album, round the list:
    // "a" finds Aaliyah, the user scrolls to Zappa, "b" makes "ab" and wraps round to ABBA.
    clock_.Advance(2000);
    type(QStringLiteral("a"));
    ASSERT_EQ(current(), QStringLiteral("Aaliyah"));
    iterator_.Locate(albums_[7].get());
    type(QStringLiteral("b"));
    EXPECT_EQ(current(), QStringLiteral("ABBA"));
    // From "Abba Gold" the default order keeps it ("ab" fits); another order starts from the
    // first album and finds ABBA.
    for (const bool defaultOrder : {true, false}) {
        host_.defaultOrder = defaultOrder;
        clock_.Advance(2000);
        type(QStringLiteral("a"));
        iterator_.Locate(albums_[2].get());
        type(QStringLiteral("b"));
        EXPECT_EQ(current(), defaultOrder ? QStringLiteral("Abba Gold") : QStringLiteral("ABBA"));
    }
}

TEST_F(KeyInput, TitleOrderSearchesTheTitleKeys)
{
    host_.byTitle = true;
    type(QStringLiteral("pa"), 100);
    EXPECT_EQ(iterator_.CurrentAlbum()->Title, QStringLiteral("Parklife"));
    // Not continued: the first title that starts with the text, at least as long as it.
    clock_.Advance(2000);
    type(QStringLiteral("d"));
    EXPECT_EQ(iterator_.CurrentAlbum()->Title, QStringLiteral("Disintegration"));
}

TEST_F(KeyInput, BrowserKeysStartTheSixtyMsAutoScrollAndTheirReleaseStopsIt)
{
    struct Case {
        const char* name;
        int key;
        bool selected;
        const char* log;
    };
    const Case cases[] = {
        {"Right scrolls one album", vcl::VK_RIGHT, false, "timer 1 1 60ms; scroll 1 arrow; timer off"},
        {"Left moves the selection", vcl::VK_LEFT, true, "timer -1 -1 60ms; select -1; timer off"},
        {"Page Down scrolls a page but one", vcl::VK_NEXT, false, "timer 4 4 60ms; scroll 4 page; timer off"},
        {"Page Up", vcl::VK_PRIOR, true, "timer -4 -4 60ms; scroll -4 page; timer off"},
        // Without the timer each press of Home or End scrolls (the fake browser stays put).
        {"End: to the last page in 330 ms", vcl::VK_END, false, "scroll 23 in 330; scroll 23 in 330"},
        {"Home: to the first album", vcl::VK_HOME, false, "scroll -12 in 330; scroll -12 in 330"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.log.clear();
        host_.selected = c.selected;
        keys_.FormKeyDown(c.key, 0);
        // The held key repeats its press: a running timer already repeats the step.
        keys_.FormKeyDown(c.key, 0);
        keys_.FormKeyUp(c.key, 0);
        EXPECT_EQ(host_.log.join(QStringLiteral("; ")).toStdString(), c.log);
        EXPECT_EQ(keys_.LastKeyDown(), 0);
    }
}

TEST_F(KeyInput, KeysOnlyActWhereAndWhenTheyShould)
{
    struct Case {
        const char* name;
        int key;
        unsigned shift;
        bool quickHelp, search, fullscreenPic, hotkey, theater;
        int held;  // a modifier still down at the release
        const char* log;
    };
    const Case cases[] = {
        {"Esc with quick help only leaves it", vcl::VK_ESCAPE, 0, true, true, false, false, true, 0,
         "leave help"},
        {"Esc ends the search", vcl::VK_ESCAPE, 0, false, true, false, false, true, 0, "end search"},
        {"Esc closes the picture", vcl::VK_ESCAPE, 0, false, false, false, false, true, 0, "exit picture"},
        {"Enter toggles the picture", vcl::VK_RETURN, 0, false, false, false, false, true, 0,
         "toggle picture"},
        {"Enter with Shift held does nothing", vcl::VK_RETURN, vcl::ssShift, false, false, false, false, true,
         vcl::VK_SHIFT, ""},
        {"F1", vcl::VK_F1, 0, false, false, false, false, true, 0, "help"},
        {"F4", vcl::VK_F4, 0, false, false, false, false, true, 0, "library manager"},
        {"Alt+F4 is not the library manager", vcl::VK_F4, vcl::ssAlt, false, false, false, false, true, 0,
         ""},
        {"F8", vcl::VK_F8, 0, false, false, false, false, true, 0, "studio"},
        {"F10", vcl::VK_F10, 0, false, false, false, false, true, 0, "options"},
        {"a shortcut's key scrolls nothing", vcl::VK_RIGHT, 0, false, false, false, true, true, 0,
         "timer off"},
        {"the full-screen picture keeps Right", vcl::VK_RIGHT, 0, false, false, true, false, true, 0,
         "timer off"},
        {"the mini player ignores keys", vcl::VK_F1, 0, false, false, false, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.log.clear();
        host_.quickHelp = c.quickHelp;
        host_.search = c.search;
        host_.fullscreenPic = c.fullscreenPic;
        host_.hotkeyTakes = c.hotkey;
        host_.theater = c.theater;
        if (c.held)
            input_.SetKeyDown(c.held, true);
        press(c.key, c.shift);
        input_.SetKeyDown(vcl::VK_SHIFT, false);
        EXPECT_EQ(host_.log.join(QStringLiteral("; ")).toStdString(), c.log);
    }
}

TEST_F(KeyInput, AReleaseCountsOnlyForTheLastPressedKey)
{
    keys_.FormKeyDown(vcl::VK_CONTROL, vcl::ssCtrl);
    EXPECT_EQ(host_.log, QStringList {QStringLiteral("arrow")});
    keys_.FormKeyDown(vcl::VK_F8, vcl::ssCtrl);
    keys_.FormKeyUp(vcl::VK_CONTROL, 0);
    EXPECT_EQ(host_.log, QStringList {QStringLiteral("arrow")}) << "Ctrl was not the last key pressed";
    keys_.FormKeyUp(vcl::VK_F8, 0);
    EXPECT_EQ(host_.log, (QStringList {QStringLiteral("arrow"), QStringLiteral("studio")}));
}

// A menu item's key acts on its press, and its release is no key of the window's own: Alt+F4
// (the exit item's key) released after Alt is not F4's library manager. The user's shortcuts
// come before the menus.
TEST_F(KeyInput, AMenuItemsKeyActsOnItsPressAndItsReleaseDoesNothingMore)
{
    host_.menuKey = vcl::HotKeyOfKey(vcl::VK_F4, vcl::ssAlt);
    keys_.FormKeyDown(vcl::VK_MENU, vcl::ssAlt);
    EXPECT_TRUE(keys_.FormKeyDown(vcl::VK_F4, vcl::ssAlt));
    keys_.FormKeyUp(vcl::VK_MENU, 0);
    keys_.FormKeyUp(vcl::VK_F4, 0);
    EXPECT_EQ(host_.log, (QStringList {QStringLiteral("arrow"), QStringLiteral("menu item")}));

    host_.log.clear();
    host_.menuKey = vcl::VK_F11;
    host_.hotkeyTakes = true;
    EXPECT_TRUE(keys_.FormKeyDown(vcl::VK_F11, 0));
    EXPECT_TRUE(host_.log.isEmpty()) << "a shortcut of the user's took the key first";
}

// While the search box has the keys, the keys that type reach it even when a shortcut or a
// browser key has them ("I" is "track info" in the shipped scheme, Right the browser's);
// Ctrl+A selects the box's text. Keys that type nothing still work, and so does everything
// once the box has let the keys go.
TEST_F(KeyInput, TheSearchBoxTakesTheKeysThatType)
{
    struct Case {
        const char* name;
        int key;
        unsigned shift;
        bool box;
        bool taken;  // FormKeyDown's answer
        const char* log;
    };
    const Case cases[] = {
        {"a letter bound to a shortcut", 'I', 0, true, false, ""},
        {"a capital letter", 'I', vcl::ssShift, true, false, ""},
        {"a digit", '3', 0, true, false, ""},
        {"a space", vcl::VK_SPACE, 0, true, false, ""},
        {"Backspace", vcl::VK_BACK, 0, true, false, ""},
        {"Ctrl+A selects the text", 'A', vcl::ssCtrl, true, true, "select box text"},
        {"Ctrl+I is still a shortcut", 'I', vcl::ssCtrl, true, true, ""},
        {"Right types nothing", vcl::VK_RIGHT, 0, true, true, "timer off"},
        {"without the box the letter is the shortcut's", 'I', 0, false, true, ""},
        {"without the box Ctrl+A is the shortcut's", 'A', vcl::ssCtrl, false, true, ""},
    };
    host_.hotkeyTakes = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.log.clear();
        host_.boxHasKeys = c.box;
        EXPECT_EQ(keys_.FormKeyDown(c.key, c.shift), c.taken);
        keys_.FormKeyUp(c.key, c.shift);
        EXPECT_EQ(host_.log.join(QStringLiteral("; ")).toStdString(), c.log);
    }
}

TEST(RatingOfClick, SymbolWidthsGiveTheRating)
{
    struct Case {
        int x;
        int rating;
    };
    // Symbols 10 pixels wide: the first is -1 (one star), the second 0, then one more per symbol;
    // beyond the fifth star still five stars (3).
    const Case cases[] = {{0, -1}, {10, -1}, {11, 0}, {20, 0}, {21, 1}, {29, 1}, {30, 2},
                          {39, 2}, {40, 3},  {49, 3}, {50, 3}, {75, 3}, {400, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(RatingOfClick(c.x, 10), c.rating) << "x " << c.x;
    EXPECT_EQ(RatingOfClick(30, 0), -1) << "no symbol width painted yet";
}

}  // namespace
