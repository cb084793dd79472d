/*
 * Checks the text work behind the web pane without any window or browser. Template files are
 * written to a test folder, listed from there and turned into captions, so the list and its names
 * are tested together. Shortcut names come from a table of addresses and tags. For the submission
 * form a small row list is filled, given a focused row and turned into a script, which is compared
 * as text and never run.
 */
#include "studio/rows/file_row.h"
#include "studio/web/web_queries.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The query list and its names, shortcut names and the form-filling script.

namespace {

// Of the six files, three templates are dropped for a word in their names and notes.txt because it
// is no template. LyricsQueryQuery.htm shows that every "Query" is cut from a caption, not just
// the last.
TEST(WebQueries, ListLeavesOutRetiredSitesAndNamesTheRest)
{
    // The folder's own path holds a retired word: only the file names count.
    QString folder;
    for (const char* name : {"MusicQuery.htm", "EbayQuery.htm", "Buy Records.htm", "LyricsQueryQuery.htm",
                             "notes.txt", "Freedb Query.htm"})
        folder = QFileInfo(zv::test::writeFile(QStringLiteral("mtv-queries/") + QLatin1String(name),
                                               "<form></form>"))
                     .absolutePath();
    QStringList captions;
    for (const QString& path : BuildWebQueryList(folder))
        captions.append(WebQueryCaption(path));
    // Music was written first, so the order is by name. A missing folder gives an empty list, not
    // an error.
    EXPECT_EQ(captions, (QStringList {QStringLiteral("Lyrics"), QStringLiteral("Music")}));
    EXPECT_TRUE(BuildWebQueryList(folder + QStringLiteral("/missing")).isEmpty());
}

// Reads the real templates and asks for one caption only, so others can be added or removed
// freely.
TEST(WebQueries, ShippedTemplatesAreListed)
{
    QStringList captions;
    for (const QString& path : BuildWebQueryList(zv::test::sourcePath("resources/queries")))
        captions.append(WebQueryCaption(path));
    EXPECT_TRUE(captions.contains(QStringLiteral("Music")));
}

TEST(WebQueries, ShortcutName)
{
    struct TCase {
        QString Address, Artist, Album;
        const char* Expected;
    };
    for (const TCase& c : {
             TCase {QStringLiteral("https://www.example.org/a/b?c=1"), {}, {}, "www.example.org.url"},
             TCase {QStringLiteral("http://host.test/x"), QStringLiteral("AC/DC"),
                    QStringLiteral("Why? \"Live\": 1*2"), "host.test - AC DC - Why   Live   1 2.url"},
             TCase {QStringLiteral("http://host.test"),
                    {},
                    QStringLiteral("Harbour Songs"),
                    "host.test - Harbour Songs.url"},
         }) {
        // Only the host of the address is used, and an empty artist or album takes its separator
        // with it. Each character unfit for a file name becomes one space: the "?", the space and
        // the quote after Why give three.
        EXPECT_EQ(UrlShortcutName(c.Address, c.Artist, c.Album, QStringLiteral(" - ")),
                  QLatin1String(c.Expected));
    }
}

// Rows for the form script, added through Add(). Nothing is selected, so the script can go only by
// the focused row and its neighbours.
class TFormRows final : public TRowListView {
public:
    int Count() const override { return static_cast<int>(rows_.size()); }
    TFileRow& Row(int index) const override { return *rows_.at(static_cast<size_t>(index)); }
    bool IsSelected(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    int FocusedIndex() const override { return Focused; }
    void Add(const QString& album, const QString& track, const QString& title)
    {
        auto row = std::make_unique<TFileRow>();
        row->Texts[kColAlbum] = album;
        row->Texts[kColTrack] = track;
        row->Texts[kColTitle] = title;
        // The length is made from the track, so track 5 gets "3:05" and each row's length can be
        // told apart in the script.
        row->Texts[kColLength] = QStringLiteral("3:0") + track;
        row->Texts[kColArtist] = QStringLiteral("Nova Lanterns");
        rows_.push_back(std::move(row));
    }
    int Focused = -1;

private:
    std::vector<std::unique_ptr<TFileRow>> rows_;
};

TEST(WebQueries, FormScriptFillsTheAlbumAroundTheFocusedRow)
{
    TFormRows rows;
    // No rows and no focus give an empty script.
    EXPECT_TRUE(BrainzFormScript(rows).isEmpty());
    rows.Add(QStringLiteral("Other"), QStringLiteral("1"), QStringLiteral("Elsewhere"));
    rows.Add(QStringLiteral("harbour songs"), QStringLiteral("4"), QStringLiteral("Low Tide"));
    rows.Add(QStringLiteral("Harbour Songs"), QStringLiteral("5"),
             QStringLiteral("Paper \"Moon\" </script><b>"));
    rows.Add(QStringLiteral("Harbour Songs"), QStringLiteral("x"), QStringLiteral("Unnumbered"));
    // Focuses track 5. The row before it spells the album in lower case and still belongs to it;
    // row 0 is another album.
    rows.Focused = 2;
    const QString script = BrainzFormScript(rows);
    // Quotes are escaped, and "</" is written as "<\/", which means the same inside a script
    // string but cannot end the script element.
    EXPECT_TRUE(script.contains(QStringLiteral(R"(zvSet("track4","Paper \"Moon\" <\/script><b>",false);)")));
    EXPECT_TRUE(script.contains(QStringLiteral(R"(zvSet("tracklength4","3:05",false);)")));
    // "x" is no number and counts as 0, and fields are numbered one below the track, hence -1.
    EXPECT_TRUE(script.contains(QStringLiteral(R"(zvSet("track-1","Unnumbered",false);)")));
    // Before the focused row only empty or unknown lengths are filled.
    EXPECT_TRUE(script.contains(QStringLiteral(R"(zvSet("track3","Low Tide",false);)")));
    EXPECT_TRUE(script.contains(QStringLiteral(R"(zvSet("tracklength3","3:04",true);)")));
    EXPECT_FALSE(script.contains(QStringLiteral("Elsewhere")));
    EXPECT_TRUE(script.contains(QStringLiteral(R"(zvSet("releasename","Harbour Songs",false);)")));
    EXPECT_TRUE(script.contains(QStringLiteral(R"(zvSet("editartist_name","Nova Lanterns",false);)")));
    // Nothing of the tag texts is left outside a string literal.
    EXPECT_FALSE(script.contains(QStringLiteral("</script>")));
}

}  // namespace
