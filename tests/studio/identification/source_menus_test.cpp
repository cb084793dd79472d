/*
 * Checks the menus that choose which sources may fill a field, and the window layout that goes
 * with them. A TSourcePanel changes its State on a click and reports to its host; the source rules
 * then answer from that state, through Sources() or a TPanelInfoSources built directly. The
 * recording host turns the reports into a list of words, so a test can compare both the state and
 * the exact order of calls. The ExpertLayout tests need no panel: they call functions that turn
 * state or measurements into captions and positions.
 */
#include "studio/identification/expert_layout.h"
#include "studio/identification/source_menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The source rules over the menu states, in both modes, and what the clicks change.

namespace {

// Keeps the reports in the order they arrive, with a flag folded into the text: ApplySources(true)
// becomes "apply+sort". Comparing the whole list therefore also catches a missing, doubled or
// extra call.
class TRecordingPanelHost final : public TSourcePanelHost {
public:
    void ApplySources(bool resort) override { Calls.push_back(resort ? "apply+sort" : "apply"); }
    void SearchLookupAlbum() override { Calls.emplace_back("search"); }
    void RefreshAllRows(bool withLookup) override
    {
        Calls.push_back(withLookup ? "refresh+lookup" : "refresh");
    }
    void ShowCopyTextCaption(const QString& caption) override
    {
        Calls.push_back("caption " + caption.toStdString());
    }
    void ApplyExpertLayout() override { Calls.emplace_back("layout"); }
    std::vector<std::string> Calls;
};

enum class TRule { Tag, FileName, Folder, Fingerprint, Lookup };

// Lets a table row hold the rule as a value, so one loop can ask all five source questions with
// the same field argument.
bool Ask(const TInfoSources& s, TRule rule, int field)
{
    switch (rule) {
    case TRule::Tag:
        return s.UseTagSource(field);
    case TRule::FileName:
        return s.UseFileNameSource(field);
    case TRule::Folder:
        return s.UseFolderSource(field);
    case TRule::Fingerprint:
        return s.UseFingerprintSource(field);
    case TRule::Lookup:
        return s.UseLookupSource(field);
    }
    // Each enumerator returns from the switch, so this is reached only by a value outside the
    // enum.
    return false;
}

// Set changes a default state, so a case spells out only what differs from it. The expected
// results show that the default is simple mode with "Auto Correct" down.
struct TRuleCase {
    const char* Name;
    std::function<void(TSourcePanelState&)> Set;
    TRule Rule;
    // One of the sf constants, or a bare number such as 6 or -2 that is no field and must give
    // false. sfWhole asks about the source as a whole instead of a single field.
    int Field;
    bool Expected;
};

TEST(SourceRules, FollowTheMenusInBothModes)
{
    // These set the mode and nothing else. Expert cases that change more have to set the mode in
    // their own lambda, since the default is simple.
    auto expert = [](TSourcePanelState& s) { s.ExpertMode = true; };
    auto simple = [](TSourcePanelState& s) { s.ExpertMode = false; };
    const std::vector<TRuleCase> cases = {
        // Simple mode: the tag source ignores "Auto Correct" and the fields.
        {"simple tag, auto correct up", [](auto& s) { s.AutoCorrect = false; }, TRule::Tag, sfYear, true},
        {"simple tag, field unchecked", [](auto& s) { s.GuessFields.fill(false); }, TRule::Tag, sfTitle,
         true},
        {"simple tag, original unchecked", [](auto& s) { s.GuessUseTag = false; }, TRule::Tag, sfWhole,
         false},
        {"simple file name, auto correct up", [](auto& s) { s.AutoCorrect = false; }, TRule::FileName,
         sfTitle, false},
        {"simple fingerprint, auto correct up", [](auto& s) { s.AutoCorrect = false; }, TRule::Fingerprint,
         sfWhole, false},
        {"simple lookup, auto correct up", [](auto& s) { s.AutoCorrect = false; }, TRule::Lookup, sfGenre,
         false},
        {"simple folder, auto correct up", [](auto& s) { s.AutoCorrect = false; }, TRule::Folder, sfArtist,
         false},
        {"simple file name, whole", simple, TRule::FileName, sfWhole, true},
        {"simple file name, album", simple, TRule::FileName, sfAlbum, true},
        {"simple file name knows no year", simple, TRule::FileName, sfYear, false},
        {"simple file name, item unchecked", [](auto& s) { s.GuessFields.at(sfTitle) = false; },
         TRule::FileName, sfTitle, false},
        {"simple file name, source unchecked", [](auto& s) { s.GuessFromFileName = false; }, TRule::FileName,
         sfWhole, false},
        {"simple folder, title", simple, TRule::Folder, sfTitle, false},
        {"simple folder, artist", simple, TRule::Folder, sfArtist, true},
        {"simple folder, album unchecked", [](auto& s) { s.GuessFields.at(sfAlbum) = false; }, TRule::Folder,
         sfAlbum, false},
        {"simple folder, source unchecked", [](auto& s) { s.GuessFromFolder = false; }, TRule::Folder,
         sfWhole, false},
        {"simple fingerprint, genre", simple, TRule::Fingerprint, sfGenre, true},
        {"simple fingerprint, source unchecked", [](auto& s) { s.GuessFromIdentification = false; },
         TRule::Fingerprint, sfTrack, false},
        {"simple lookup, field 6", simple, TRule::Lookup, 6, false},
        {"simple lookup, source unchecked", [](auto& s) { s.GuessFromLookup = false; }, TRule::Lookup,
         sfAlbum, false},
        // Expert mode: each source its own button and menu; "Auto Correct" is not read.
        {"expert tag, field", expert, TRule::Tag, sfGenre, true},
        {"expert tag, button up",
         [](auto& s) {
             // A raised button switches off the source as a whole, whatever its field items say.
             s.ExpertMode = true;
             s.Tags = false;
         },
         TRule::Tag, sfWhole, false},
        {"expert tag, item unchecked",
         [](auto& s) {
             s.ExpertMode = true;
             s.TagFields.at(sfYear) = false;
         },
         TRule::Tag, sfYear, false},
        {"expert tag, whole with no item",
         [](auto& s) {
             // The question about the whole source looks at the button and not at the items, so it
             // stays true even with no field left to take.
             s.ExpertMode = true;
             s.TagFields.fill(false);
         },
         TRule::Tag, sfWhole, true},
        {"expert tag, field 6", expert, TRule::Tag, 6, false},
        {"expert tag ignores the simple item",
         [](auto& s) {
             // GuessUseTag belongs to simple mode, where clearing it does stop the tag source;
             // expert mode does not read it.
             s.ExpertMode = true;
             s.GuessUseTag = false;
         },
         TRule::Tag, sfTitle, true},
        {"expert file name, auto correct up",
         [](auto& s) {
             s.ExpertMode = true;
             s.AutoCorrect = false;
         },
         TRule::FileName, sfTrack, true},
        {"expert file name knows no year", expert, TRule::FileName, sfYear, false},
        {"expert file name, from filenames unchecked",
         [](auto& s) {
             // The button is still down here: clearing this one item is enough to stop the source.
             s.ExpertMode = true;
             s.FromFilenames = false;
         },
         TRule::FileName, sfWhole, false},
        {"expert folder, from folders unchecked",
         [](auto& s) {
             s.ExpertMode = true;
             s.FromFolders = false;
         },
         TRule::Folder, sfArtist, false},
        {"expert folder ignores from filenames",
         [](auto& s) {
             // The items for file names and folders work apart, so the folder source goes on
             // without this one.
             s.ExpertMode = true;
             s.FromFilenames = false;
         },
         TRule::Folder, sfAlbum, true},
        {"expert folder, title", expert, TRule::Folder, sfTitle, false},
        {"expert folder, artist item unchecked",
         [](auto& s) {
             // The folder source has no field list of its own; it shares the checks of the file
             // name menu.
             s.ExpertMode = true;
             s.FileNameFields.at(sfArtist) = false;
         },
         TRule::Folder, sfArtist, false},
        {"expert folder, filename button up",
         [](auto& s) {
             // The filename button carries the folder source too, so raising it stops folders even
             // with FromFolders checked.
             s.ExpertMode = true;
             s.FileName = false;
         },
         TRule::Folder, sfWhole, false},
        {"expert fingerprint, item unchecked",
         [](auto& s) {
             s.ExpertMode = true;
             s.FingerprintFields.at(sfTrack) = false;
         },
         TRule::Fingerprint, sfTrack, false},
        {"expert fingerprint, button up",
         [](auto& s) {
             s.ExpertMode = true;
             s.Fingerprint = false;
         },
         TRule::Fingerprint, sfWhole, false},
        {"expert lookup, year", expert, TRule::Lookup, sfYear, true},
        {"expert lookup, button up",
         [](auto& s) {
             s.ExpertMode = true;
             s.Lookup = false;
         },
         TRule::Lookup, sfYear, false},
        {"expert lookup, field -2", expert, TRule::Lookup, -2, false},
    };
    for (const TRuleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh state for each case keeps one case's changes out of the next.
        TSourcePanelState state;
        c.Set(state);
        // Built after Set has run, so the rules answer for the changed state.
        const TPanelInfoSources sources(state);
        EXPECT_EQ(Ask(sources, c.Rule, c.Field), c.Expected);
    }
}

TEST(SourceMenus, AllAndNoneSetTheFieldItemsOnly)
{
    TRecordingPanelHost host;
    TSourcePanel panel(host);
    // Needed because simple mode reads GuessFields and not the separate lists tested here. Writing
    // the flag directly, without a click, also keeps a "layout" entry out of the calls counted at
    // the end.
    panel.State.ExpertMode = true;
    panel.LookupFieldsClick(TFieldItem::None);
    EXPECT_EQ(panel.State.LookupFields, (TFieldChecks {}));
    EXPECT_FALSE(panel.Sources().UseLookupSource(sfTitle));
    // None clears the field items and not the source's button, so the source as a whole stays in
    // use.
    EXPECT_TRUE(panel.Sources().UseLookupSource(sfWhole));
    panel.LookupFieldsClick(TFieldItem::All);
    EXPECT_EQ(panel.State.LookupFields, kAllFieldsChecked);
    // The match and ignore items stay as they were.
    EXPECT_TRUE(panel.State.NormalMatch);
    EXPECT_FALSE(panel.State.IgnoreArtist);
    // A single item toggles. All had checked Genre just before, so this click clears it.
    panel.LookupFieldsClick(TFieldItem::Genre);
    EXPECT_FALSE(panel.Sources().UseLookupSource(sfGenre));

    // The title starts checked, so the first click clears it and the second brings it back.
    panel.TagInfoClick(TFieldItem::Title);
    EXPECT_FALSE(panel.Sources().UseTagSource(sfTitle));
    panel.TagInfoClick(TFieldItem::Title);
    EXPECT_TRUE(panel.Sources().UseTagSource(sfTitle));
    panel.FingerprintInfoClick(TFieldItem::None);
    EXPECT_FALSE(panel.Sources().UseFingerprintSource(sfTrack));

    // None clears the four field checks but leaves the two items that allow file names and
    // folders.
    panel.FileNameInfoClick(TFileNameItem::UseNone);
    EXPECT_EQ(panel.State.FileNameFields, (std::array<bool, 4> {}));
    EXPECT_TRUE(panel.State.FromFilenames);
    EXPECT_TRUE(panel.State.FromFolders);
    // Album is now the only field checked. The folder rule reads the same four checks, so it takes
    // the album and still refuses the artist.
    panel.FileNameInfoClick(TFileNameItem::Album);
    EXPECT_TRUE(panel.Sources().UseFolderSource(sfAlbum));
    EXPECT_FALSE(panel.Sources().UseFolderSource(sfArtist));
    panel.FileNameInfoClick(TFileNameItem::CurrentFolderIsArtist);
    EXPECT_TRUE(panel.State.CurrentFolderIsArtist);
    panel.FileNameInfoClick(TFileNameItem::UseAll);
    EXPECT_EQ(panel.State.FileNameFields, (std::array<bool, 4> {true, true, true, true}));

    // Ten clicks give ten plain entries: these menus do not ask for a new sort even when a click
    // turns a field on, unlike the Auto Correct items tested below.
    EXPECT_EQ(host.Calls, std::vector<std::string>(10, "apply"));
}

TEST(SourceMenus, MatchItemsFormAGroupThatAClickCanEmpty)
{
    // Normal is checked at the start. The three match items exclude each other, yet clicking the
    // checked one clears it and leaves none, so code reading the group has to cope with all three
    // being false.
    struct TCase {
        const char* Name;
        std::vector<TLookupMatchItem> Clicks;
        bool Close, Normal, Loose;
    };
    for (const TCase& c : {
             TCase {"normal clicked while checked", {TLookupMatchItem::Normal}, false, false, false},
             TCase {"loose", {TLookupMatchItem::Loose}, false, false, true},
             TCase {
                 "close then loose", {TLookupMatchItem::Close, TLookupMatchItem::Loose}, false, false, true},
             TCase {"ignore artist", {TLookupMatchItem::IgnoreArtist}, false, true, false},
         }) {
        SCOPED_TRACE(c.Name);
        TRecordingPanelHost host;
        TSourcePanel panel(host);
        for (TLookupMatchItem item : c.Clicks)
            panel.LookupMatchClick(item);
        EXPECT_EQ(panel.State.CloseMatch, c.Close);
        EXPECT_EQ(panel.State.NormalMatch, c.Normal);
        EXPECT_EQ(panel.State.LooseMatch, c.Loose);
        // This flag repeats LooseMatch for the Auto Correct menu, so the two have to agree after
        // each of these clicks.
        EXPECT_EQ(panel.State.LooseLookupMatching, c.Loose);
        // One search per click, also for the ignore item, which leaves the group alone. The round
        // brackets matter: they make a vector of that many equal entries, not a list of two
        // values.
        EXPECT_EQ(host.Calls, std::vector<std::string>(c.Clicks.size(), "search"));
    }
}

TEST(SourceMenus, LooseMatchingOfAutoCorrectDrivesTheMatchItems)
{
    TRecordingPanelHost host;
    TSourcePanel panel(host);
    panel.LookupMatchClick(TLookupMatchItem::Close);
    // Turning this on moves the check from Close to Loose. Turning it off again falls back to
    // Normal, not to the Close that was set before.
    panel.LooseLookupMatchingClick();
    EXPECT_TRUE(panel.State.LooseMatch);
    EXPECT_FALSE(panel.State.NormalMatch);
    EXPECT_FALSE(panel.State.CloseMatch);
    panel.LooseLookupMatchingClick();
    EXPECT_FALSE(panel.State.LooseMatch);
    EXPECT_TRUE(panel.State.NormalMatch);
    EXPECT_EQ(host.Calls, std::vector<std::string>(3, "search"));
}

TEST(SourceMenus, AutoCorrectClicksResortWhenSomethingWasTurnedOn)
{
    // The panel starts in simple mode, so the guess items clicked here are the ones that the
    // folder and lookup rules read.
    TRecordingPanelHost host;
    TSourcePanel panel(host);
    panel.AutoCorrectClick();  // up
    panel.AutoCorrectClick();  // down
    panel.GuessSourceClick(TGuessSourceItem::FromFolder);  // unchecked
    EXPECT_FALSE(panel.Sources().UseFolderSource(sfArtist));
    panel.GuessSourceClick(TGuessSourceItem::FromFolder);  // checked
    panel.GuessFieldsClick(TFieldItem::Year);  // unchecked
    EXPECT_FALSE(panel.Sources().UseLookupSource(sfYear));
    panel.GuessFieldsClick(TFieldItem::Year);  // checked
    panel.GuessFieldsClick(TFieldItem::None);
    EXPECT_EQ(panel.State.GuessFields, (TFieldChecks {}));
    panel.GuessFieldsClick(TFieldItem::All);
    EXPECT_EQ(panel.State.GuessFields, kAllFieldsChecked);
    // The eight clicks alternate between turning something off and on, and so does the list. None
    // counts as turning off and All as turning on.
    EXPECT_EQ(host.Calls,
              (std::vector<std::string> {"apply", "apply+sort", "apply", "apply+sort", "apply", "apply+sort",
                                         "apply", "apply+sort"}));
}

TEST(SourceMenus, CaseItemsAndTheCopyTextCaption)
{
    TRecordingPanelHost host;
    TSourcePanel panel(host);
    // Setting the rule from code reports nothing to the host, unlike the clicks below. The
    // argument false stands for the case-sensitive item.
    panel.SetCaseRule(false);
    EXPECT_FALSE(panel.State.DontCorrectCase);
    EXPECT_TRUE(panel.State.CaseSensitive);
    EXPECT_TRUE(host.Calls.empty());

    // This also moves the check from "Case Sensitive" to "Case Insensitive", so the click after it
    // has to move it back.
    panel.DontCorrectCaseClick();
    EXPECT_TRUE(panel.State.CaseInsensitive);
    EXPECT_FALSE(panel.State.CaseSensitive);
    panel.CaseClick(false);  // "Case Sensitive" checked
    EXPECT_FALSE(panel.State.CaseInsensitive);
    EXPECT_FALSE(panel.State.DontCorrectCase);
    panel.CaseClick(false);  // unchecked again: neither, and the rule follows "Case Insensitive"
    EXPECT_FALSE(panel.State.CaseSensitive);
    EXPECT_FALSE(panel.State.DontCorrectCase);

    // The same click alternates between two captions, All first and then Similar, and does not
    // refresh the rows.
    panel.CopyTextClick(true);
    panel.CopyTextClick(true);
    // This click asks for a refresh with the lookup, where the case clicks ask for one without it.
    panel.VariousArtistsClick();
    EXPECT_TRUE(panel.State.VariousArtists);
    EXPECT_EQ(host.Calls,
              (std::vector<std::string> {"refresh", "refresh", "refresh", "caption All", "caption Similar",
                                         "refresh+lookup"}));
}

TEST(SourceMenus, ExpertModeIsDerivedFromTheFiveLayoutItems)
{
    TRecordingPanelHost host;
    TSourcePanel panel(host);
    // Expert mode holds exactly while all five layout items are checked. The click therefore
    // checks all five, and clearing any one of them by hand, as done next, ends the mode until it
    // is checked again.
    panel.ExpertModeClick();
    EXPECT_TRUE(panel.State.ExpertMode);
    EXPECT_TRUE(panel.State.ShowSubmission && panel.State.ShowFileFilter);
    EXPECT_TRUE(panel.State.ExpertInfoBar && panel.State.ShowCopyText && panel.State.ShowArtistAlbum);

    panel.LayoutItemClick(TLayoutItem::ArtistAlbum);
    EXPECT_FALSE(panel.State.ExpertMode);
    panel.LayoutItemClick(TLayoutItem::ArtistAlbum);
    EXPECT_TRUE(panel.State.ExpertMode);

    panel.ExpertModeClick();
    EXPECT_FALSE(panel.State.ExpertMode);
    EXPECT_FALSE(panel.State.ExpertInfoBar);
    EXPECT_TRUE(panel.State.ShowArtistAlbum);  // stays checked when leaving expert mode
    // Leaving expert mode cleared these items, so each click here checks one. Together with the
    // artist and album item, which stayed, that makes four.
    for (TLayoutItem item : {TLayoutItem::Submission, TLayoutItem::FileFilter, TLayoutItem::ExpertInfo})
        panel.LayoutItemClick(item);
    EXPECT_FALSE(panel.State.ExpertMode);  // four of five
    panel.LayoutItemClick(TLayoutItem::CopyText);
    EXPECT_TRUE(panel.State.ExpertMode);
    // Two clicks on the mode and six on single items, each reported once.
    EXPECT_EQ(host.Calls, std::vector<std::string>(8, "layout"));
}

TEST(ExpertLayout, BarsAndCaptionsFollowTheLayoutItems)
{
    TSourcePanelState state;
    TExpertLayout simple = ApplyExpertLayout(state, false);
    EXPECT_TRUE(simple.AutoCorrectButton);
    EXPECT_FALSE(simple.ExpertSourceButtons);
    EXPECT_EQ(simple.IdentifyCaption, QStringLiteral("Identify File(s)"));
    EXPECT_EQ(simple.SearchLookupCaption, QStringLiteral("Search Brainz Album"));
    EXPECT_TRUE(simple.AlbumBoxInAlbumsPanel);
    EXPECT_FALSE(simple.CompactAlbumPanel);

    // ExpertMode is not touched between the two calls: the layout follows the single items, so
    // these three flags are enough to change it.
    state.ExpertInfoBar = true;
    state.ShowCopyText = true;
    state.ShowArtistAlbum = false;
    const TExpertLayout expert = ApplyExpertLayout(state, false);
    EXPECT_FALSE(expert.AutoCorrectButton);
    EXPECT_TRUE(expert.ExpertSourceButtons);
    EXPECT_TRUE(expert.IdentifyCaption.isEmpty());
    EXPECT_TRUE(expert.CopyTextBand);
    EXPECT_TRUE(expert.CompactAlbumPanel);
    EXPECT_FALSE(expert.ArtistAlbumBand);
    // With the edit fields at the bottom the copy text bar stays hidden.
    EXPECT_FALSE(ApplyExpertLayout(state, true).CopyTextBand);
}

TEST(ExpertLayout, LookupBarWidthsAreClamped)
{
    // The expected widths stay within limits: at least 50, at most 250 for the edits and the album
    // box, and at most 200 for the genre box. The value -1 stands for edits that get no width
    // because the album box is not in the albums panel.
    struct TCase {
        int Width;
        bool InAlbumsPanel;
        // Outside the albums panel the genre box no longer starts at its given 400 but follows the
        // group's width. At 300 the half is 150: the album box gets 150 - 12 = 138, the genre box
        // starts at 150 - 4 = 146 and is 300 - 146 - 60 - 12 = 82 wide.
        int Artist, Title, Album, AlbumBox, GenreLeft, GenreWidth;
    };
    // Search button 24, VA 20, album edit at 300, albums panel at 10, genre box at 400, Remember 60.
    for (const TCase& c : {
             // The artist edit is narrower than the title edit by the 20 of the VA button: 250 -
             // 20 = 230 here and 191 - 20 = 171 at 420. At 100 both stop at 50, so the lower limit
             // holds after that subtraction too.
             TCase {800, true, 230, 250, 250, 250, 400, 200},
             TCase {420, true, 171, 191, 82, 250, 400, 50},
             TCase {100, true, 50, 50, 50, 78, 400, 50},
             TCase {1000, false, -1, -1, -1, 250, 496, 200},
             TCase {300, false, -1, -1, -1, 138, 146, 82},
             TCase {60, false, -1, -1, -1, 50, 26, 50},
         }) {
        SCOPED_TRACE(c.Width);
        TLookupBarMetrics m;
        m.GroupWidth = c.Width;
        m.AlbumBoxInAlbumsPanel = c.InAlbumsPanel;
        m.AlbumSearchButtonWidth = 24;
        m.VariousArtistsWidth = 20;
        m.AlbumEditLeft = 300;
        m.AlbumsPanelLeft = 10;
        m.GenreBoxLeft = 400;
        m.RememberButtonWidth = 60;
        const TLookupBarLayout l = LayoutLookupBar(m);
        EXPECT_EQ(l.ArtistEditWidth, c.Artist);
        EXPECT_EQ(l.TitleEditWidth, c.Title);
        EXPECT_EQ(l.AlbumEditWidth, c.Album);
        EXPECT_EQ(l.AlbumBoxWidth, c.AlbumBox);
        EXPECT_EQ(l.CompactPanelAtLeftEdge, !c.InAlbumsPanel);
        EXPECT_EQ(l.GenreBoxLeft, c.GenreLeft);
        EXPECT_EQ(l.GenreBoxWidth, c.GenreWidth);
        // The button keeps a gap of 4 after the genre box, so it has to be placed from the limited
        // width: at 1000 that is 496 + 200 + 4 = 700.
        EXPECT_EQ(l.RememberButtonLeft, c.GenreLeft + c.GenreWidth + 4);
    }
}

// The layout options a window starts with: "Show Brainz artist && album" always checked,
// "Expert Mode" down exactly when the four kept ones are checked too.
TEST(SourcePanel, RestoredLayoutDerivesExpertMode)
{
    struct TCase {
        bool Submission, FileFilter, ExpertInfo, CopyText, Expert;
    };
    for (const TCase& c :
         {TCase {true, true, true, true, true}, TCase {false, true, true, true, false},
          TCase {true, true, true, false, false}, TCase {false, false, false, false, false}}) {
        TRecordingPanelHost host;
        TSourcePanel panel(host);
        // Both flags start opposite to what is expected, so the test fails if RestoreLayout leaves
        // either of them alone.
        panel.State.ShowArtistAlbum = false;
        panel.State.ExpertMode = !c.Expert;
        panel.RestoreLayout(c.Submission, c.FileFilter, c.ExpertInfo, c.CopyText);
        EXPECT_TRUE(panel.State.ShowArtistAlbum);
        EXPECT_EQ(panel.State.ShowSubmission, c.Submission);
        EXPECT_EQ(panel.State.ShowFileFilter, c.FileFilter);
        EXPECT_EQ(panel.State.ExpertInfoBar, c.ExpertInfo);
        EXPECT_EQ(panel.State.ShowCopyText, c.CopyText);
        EXPECT_EQ(panel.State.ExpertMode, c.Expert);
        // Restoring is silent, whereas each click on a layout item asks the host for a new layout.
        EXPECT_TRUE(host.Calls.empty());
    }
}

// Each field panel over the list columns that show its field: track over the number (and the
// first column), title over title, length, size and bitrate less the "Edit Album" button that
// follows it, then artist, album, the year panel's own width, and genre 50 wider than its
// column; a hidden column counts nothing.
TEST(ExpertLayout, FieldPanelsStandOverTheirColumns)
{
    using TPlace = std::pair<int, int>;  // left, width
    struct TCase {
        // By index, 0 and 1 make up the track panel, 2 to 5 the title, 6 the artist, 7 the album
        // and 9 the genre. The width at 8 is not used for the year panel: in the second case it is
        // 40 while the panel gets 32 from Year.
        std::array<int, 12> Widths;
        int Button, Year, EditGenres;
        std::array<TPlace, 6> Fields;
        int ButtonLeft, RenameLeft;
        // The edits in their panels: track, title, artist, album, year; then the personal genre
        // box, the genre list, the genre edit and "E".
        std::array<TPlace, 5> Edits;
        // The first three share the left edge, each 16 narrower than the one before, and "E" takes
        // the right end. In a panel of 120 with an "E" of 20 that gives 120 - 20 - 2 = 98, then 82
        // and 66, with "E" at 100.
        std::array<TPlace, 4> Genre;
    };
    for (const TCase& c : {
             // The title columns add up to 120 + 50 + 65 + 45 = 280, less 60 for the button = 220.
             // The button then stands at 48 + 220 = 268 and the artist at 268 + 60 = 328. The
             // genre panel is 70 + 50 = 120 wide, but the rename box starts where the column ends,
             // at 568 + 70 = 638, and so overlaps it.
             TCase {{20, 28, 120, 50, 65, 45, 100, 100, 40, 70, 220, 60},
                    60,
                    40,
                    20,
                    {{{0, 48}, {48, 220}, {328, 100}, {428, 100}, {528, 40}, {568, 120}}},
                    268,
                    638,
                    {{{2, 44}, {2, 215}, {2, 98}, {2, 98}, {2, 32}}},
                    {{{0, 98}, {0, 82}, {0, 66}, {100, 20}}}},
             // Hidden columns count nothing.
             TCase {{0, 28, 120, 50, 0, 45, 150, 90, 40, 70, 220, 60},
                    60,
                    32,
                    24,
                    {{{0, 28}, {28, 155}, {243, 150}, {393, 90}, {483, 32}, {515, 120}}},
                    183,
                    585,
                    {{{2, 24}, {2, 150}, {2, 148}, {2, 88}, {2, 32}}},
                    {{{0, 94}, {0, 78}, {0, 62}, {96, 24}}}},
             // Columns narrower than the button and the edits: the artist still starts at its
             // column; no edit gets a negative width.
             TCase {{0, 20, 30, 0, 0, 0, 10, 5, 40, 3, 220, 0},
                    60,
                    40,
                    24,
                    {{{0, 20}, {20, -30}, {50, 10}, {60, 5}, {65, 40}, {105, 53}}},
                    -10,
                    108,
                    {{{2, 16}, {2, 0}, {2, 8}, {2, 3}, {2, 32}}},
                    {{{0, 27}, {0, 11}, {0, 0}, {29, 24}}}},
         }) {
        // A negative title width is kept and not raised to 0, because the places after it depend
        // on it. In the last case 30 - 60 = -30 puts the button at 20 - 30 = -10 and the artist at
        // -10 + 60 = 50, the left edge of its column.
        const TColumnAlignedBar bar = AlignFieldPanels(c.Widths, c.Button, c.Year);
        for (size_t f = 0; f < 6; ++f) {
            EXPECT_EQ(bar.Fields[f].Left, c.Fields[f].first) << f;
            EXPECT_EQ(bar.Fields[f].Width, c.Fields[f].second) << f;
        }
        EXPECT_EQ(bar.EditAlbumButtonLeft, c.ButtonLeft);
        EXPECT_EQ(bar.RenameBoxLeft, c.RenameLeft);
        // The artist panel starts where the button ends.
        EXPECT_EQ(bar.EditAlbumButtonLeft + c.Button, bar.Fields[2].Left);

        // Left edges count from the edit's own panel. Here widths do stop at 0: a title panel of
        // 220 gives 220 - 5 = 215, while one of -30 gives 0. The year edit is 32 wide whether its
        // panel has 32 or 40.
        const TFieldEditPlaces edits = PlaceFieldEdits(bar, c.EditGenres);
        // The order is that of Fields without the genre panel, which holds several controls and is
        // compared through its own array.
        const TFieldPanelPlace fieldEdits[]
            = {edits.Track, edits.Title, edits.Artist, edits.Album, edits.Year};
        for (size_t f = 0; f < c.Edits.size(); ++f)
            EXPECT_EQ(TPlace(fieldEdits[f].Left, fieldEdits[f].Width), c.Edits[f]) << f;
        const TFieldPanelPlace genre[] = {edits.MyGenres, edits.GenreList, edits.GenreEdit, edits.EditGenres};
        for (size_t g = 0; g < c.Genre.size(); ++g)
            EXPECT_EQ(TPlace(genre[g].Left, genre[g].Width), c.Genre[g]) << g;
    }
}

}  // namespace
