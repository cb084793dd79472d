/*
 * Tests the XML store of artist, album and song ratings by loading, rating, looking up, querying
 * and saving, and by reading the bytes that reach the disk. Fixture tests begin with a document
 * loaded from a file that does not exist yet, and so from the empty template; the others write
 * their own input or use several documents on one file. Lookups mostly go through rating(), which
 * checks the HRESULT and returns the value, -2 meaning no rating. The rest is about failure:
 * malformed or too deep input, a full disk and simultaneous first loads must leave no cut file, no
 * stray temporary file and no lost content.
 */
#include "ratings-server/ratings_document.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace com;

namespace {

QString path(const QString& name)
{
    return zv::test::TempEnv::root() + QLatin1Char('/') + name;
}

using zv::test::readFile;

using zv::test::writeAll;

// Looks up one rating and checks the HRESULT on the way. An empty song asks for the album's
// rating, an empty album as well for the artist's. The value is returned even when the HRESULT is
// not the expected one, and 99 would show that GetRating left it unwritten.
int rating(const RatingsDocument& doc, const char* artist, const char* album, int track, const char* song,
           HRESULT expected = S_OK)
{
    int value = 99;
    EXPECT_EQ(doc.GetRating(QString::fromUtf8(artist), QString::fromUtf8(album), track,
                            QString::fromUtf8(song), &value),
              expected);
    return value;
}

class RatingsDocumentTest : public ::testing::Test {
protected:
    // The file must not exist yet: the load then creates it from the template, and the test starts
    // with an empty but loaded document whose name is set, so SaveFile with an empty name works.
    void SetUp() override { ASSERT_EQ(doc.LoadFile(file), S_OK); }
    QString file = path(QStringLiteral("Ratings.xml"));
    RatingsDocument doc;
};

}  // namespace

TEST(RatingsDocument, MissingFileBecomesTheTemplate)
{
    const QString file = path(QStringLiteral("Ratings.xml"));
    RatingsDocument doc;
    EXPECT_FALSE(doc.IsLoaded());
    EXPECT_EQ(doc.LoadFile(QString()), E_INVALIDARG);
    ASSERT_EQ(doc.LoadFile(file), S_OK);
    EXPECT_TRUE(doc.IsLoaded());
    EXPECT_EQ(doc.FileName(), file);
    const QByteArray bytes = readFile(file);
    // The lines take 40, 7, 12 and 13 bytes with their CR LF, and the last one 6 without a line
    // end: 78 in all.
    EXPECT_EQ(bytes.size(), 78);
    EXPECT_EQ(bytes, QByteArray(RatingsDocument::kEmptyTemplate));
    // Spelled out beside the comparison with the constant, which alone would still pass if the
    // constant itself were changed.
    EXPECT_EQ(
        bytes,
        QByteArray(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<XML>\r\n\t<Ratings>\r\n\t</Ratings>\r\n</XML>"));
    // Starts as "x" to show that a query without matches succeeds and clears the text, where a
    // failed query leaves it alone.
    QString nodes = QStringLiteral("x");
    EXPECT_EQ(doc.GetNodes(QString(), QString(), QStringLiteral("*"), &nodes), S_OK);
    EXPECT_EQ(nodes, QString());
}

TEST_F(RatingsDocumentTest, SongRatingsAreAddedOnceAndChangedInPlace)
{
    EXPECT_EQ(doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 3, QStringLiteral("Intro"), 8),
              S_OK);
    // Same artist, album, track and title: the song's R changes from 8 to 6 in place, and the
    // counts of 1 below show that no level was added twice.
    EXPECT_EQ(doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 3, QStringLiteral("Intro"), 6),
              S_OK);
    ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    const QByteArray saved = readFile(file);
    EXPECT_EQ(saved.count("<Artist"), 1);
    EXPECT_EQ(saved.count("<Album"), 1);
    EXPECT_EQ(saved.count("<Song"), 1);
    EXPECT_TRUE(saved.contains("<Song T=\"3\" R=\"6\" Name=\"Intro\""));
    EXPECT_TRUE(saved.contains("<Album Name=\"Hits\">"));  // no album rating came with the song

    EXPECT_EQ(rating(doc, "band", "HITS", 3, "intro"), 6);
    EXPECT_EQ(rating(doc, "Band", "Hits", 3, "Other title"), 6);  // found by its track
    // The track only helps when it is not 0 and belongs to a song: neither 0 nor 4 does here, so a
    // wrong title finds nothing.
    EXPECT_EQ(rating(doc, "Band", "Hits", 0, "Other title", S_FALSE), -2);
    EXPECT_EQ(rating(doc, "Band", "Hits", 4, "Other title", S_FALSE), -2);
    EXPECT_EQ(rating(doc, "Band", "Hits", 0, "", S_FALSE), -2);  // the album has no rating
    EXPECT_EQ(rating(doc, "Band", "", 0, "", S_FALSE), -2);  // nor the artist
    EXPECT_EQ(rating(doc, "Nobody", "Hits", 3, "Intro", S_FALSE), -2);
    EXPECT_EQ(rating(doc, "Band", "Misses", 3, "Intro", S_FALSE), -2);
}

// Rating a song never rates its album, also when its track is 0.
TEST_F(RatingsDocumentTest, TrackZeroStillRatesTheSong)
{
    // An empty song name, and not track 0, is what makes a rating the album's own.
    EXPECT_EQ(doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 0, QStringLiteral("Intro"), 8),
              S_OK);
    EXPECT_EQ(rating(doc, "Band", "Hits", 0, "", S_FALSE), -2);
    EXPECT_EQ(rating(doc, "Band", "Hits", 0, "Intro"), 8);
    // Two songs with track 0 stay apart by their titles: rating "Outro" must not overwrite the 8
    // of "Intro".
    EXPECT_EQ(doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 0, QStringLiteral("Outro"), 1),
              S_OK);
    ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    const QByteArray saved = readFile(file);
    EXPECT_TRUE(saved.contains("<Song T=\"0\" R=\"8\" Name=\"Intro\""));
    EXPECT_TRUE(saved.contains("<Song T=\"0\" R=\"1\" Name=\"Outro\""));
    EXPECT_FALSE(saved.contains("<Album Name=\"Hits\" R="));
}

TEST_F(RatingsDocumentTest, AlbumAndArtistRatings)
{
    EXPECT_EQ(doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 0, QString(), 2), S_OK);
    EXPECT_EQ(rating(doc, "Band", "Hits", 0, ""), 2);
    // A song's rating leaves the album's 2 as it was, just as changing the album to -1 below
    // leaves the song's 3.
    EXPECT_EQ(doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 5, QStringLiteral("Song"), 3),
              S_OK);
    EXPECT_EQ(rating(doc, "Band", "Hits", 0, ""), 2);
    // -1 is a rating that can be stored and comes back with S_OK; only -2 together with S_FALSE
    // means that there is none.
    EXPECT_EQ(doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 0, QString(), -1), S_OK);
    EXPECT_EQ(rating(doc, "BAND", "hits", 0, ""), -1);
    EXPECT_EQ(rating(doc, "Band", "Hits", 5, "Song"), 3);
}

TEST_F(RatingsDocumentTest, NamesWithSpecialCharactersAreStoredAndFoundAgain)
{
    // An ampersand or a double quote in a name is stored as "_", and a name looked up gets the
    // same treatment, so both spellings meet: "Salt & Pepper" and "salt _ pepper" reach one
    // artist. The angle brackets are kept and only escaped in the file.
    const struct {
        const char* name;
        const char* alias;  // another spelling that must find it
    } cases[] = {
        {"Salt & Pepper", "salt _ pepper"},
        {"The \"Best\"", "the _best_"},
        {"<Tags> & more", "<TAGS> _ MORE"},
        {"Motörhead", "MOTÖRHEAD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(
            doc.SetRating(QString::fromUtf8(c.name), QStringLiteral("Album"), 1, QStringLiteral("Song"), 2),
            S_OK);
        EXPECT_EQ(rating(doc, c.name, "Album", 1, "Song"), 2);
        EXPECT_EQ(rating(doc, c.alias, "Album", 1, "Song"), 2);
    }
    ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    const QByteArray saved = readFile(file);
    EXPECT_TRUE(saved.contains("Name=\"Salt _ Pepper\""));
    EXPECT_TRUE(saved.contains("Name=\"The _Best_\""));
    EXPECT_TRUE(saved.contains("Name=\"&lt;Tags"));
    EXPECT_TRUE(saved.contains("Name=\"Motörhead\""));

    // A second document sees only what the file holds, so this lookup with "&" has to match the
    // "_" that was saved.
    RatingsDocument again;
    ASSERT_EQ(again.LoadFile(file), S_OK);
    EXPECT_EQ(rating(again, "<tags> & more", "album", 1, "song"), 2);
    EXPECT_EQ(rating(again, "motörhead", "album", 1, "song"), 2);
}

// A zero character (the separator of a multi-value tag text) cannot be stored in XML: the name
// ends there, alike when it is rated and when it is looked up, so it is found and never doubled.
TEST_F(RatingsDocumentTest, NamesEndAtAZeroCharacter)
{
    // The length counts 3 letters, the zero and 4 letters. Without it the conversion would stop at
    // the zero and the test would prove nothing.
    const QString multi = QString::fromUtf16(u"Duo\0Trio", 8);
    ASSERT_EQ(doc.SetRating(multi, QStringLiteral("Album"), 1, QStringLiteral("Song"), 2), S_OK);
    ASSERT_EQ(doc.SetRating(multi, QStringLiteral("Album"), 1, QStringLiteral("Song"), 3), S_OK);
    EXPECT_EQ(rating(doc, "Duo", "Album", 1, "Song"), 3);
    // Calls GetRating directly, because rating() takes C strings, which end at the zero before the
    // document ever sees it.
    int value = 0;
    EXPECT_EQ(doc.GetRating(multi, QStringLiteral("Album"), 1, QStringLiteral("Song"), &value), S_OK);
    EXPECT_EQ(value, 3);
    QString artists;
    ASSERT_EQ(doc.GetNodes(QString(), QString(), QStringLiteral("Artist"), &artists), S_OK);
    EXPECT_EQ(artists, QStringLiteral("Duo\n"));
}

// Files declared in another encoding are read converted and saved as UTF-8 under a declaration
// that says so: their names survive any number of saves and loads.
TEST(RatingsDocument, FilesInOtherEncodingsKeepTheirNamesAcrossSaves)
{
    const QString body
        = QStringLiteral("<XML><Ratings><Artist Name=\"Motörhead\"><Album Name=\"Année\" R=\"2\"/>"
                         "</Artist></Ratings></XML>");
    // The byte order mark is taken from memory like the text after it, so both have the byte order
    // of the machine. It is one 16-bit unit, hence 2 bytes.
    QByteArray utf16(reinterpret_cast<const char*>(u"\uFEFF"), 2);
    const QString utf16Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body;
    // size() counts 16-bit units, so the byte length is twice that.
    utf16 += QByteArray(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body.toLatin1()},
        {"UTF-16", utf16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("encoded.xml"));
        writeAll(file, c.bytes);
        // The first round reads the foreign encoding and saves; the second reads what the first
        // one saved. A declaration left at the old encoding over UTF-8 bytes would garble the
        // names in the second round.
        for (int round = 0; round < 2; ++round) {
            RatingsDocument doc;
            ASSERT_EQ(doc.LoadFile(file), S_OK);
            EXPECT_EQ(rating(doc, "MOTÖRHEAD", "année", 0, ""), 2);
            ASSERT_EQ(doc.SaveFile(QString()), S_OK);
        }
        const QByteArray saved = readFile(file);
        EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
        EXPECT_TRUE(saved.contains("Name=\"Motörhead\""));
    }
}

// A template that cannot be written whole (a full disk) is not left behind half-written: the
// load fails, and the next load with room creates it.
TEST(RatingsDocument, TemplateThatCannotBeWrittenIsNotKept)
{
    const QString file = path(QStringLiteral("Ratings.xml"));
    RatingsDocument doc;
    // Kept outside the block so that the checks run after the limit is lifted; the second load
    // needs the room too.
    HRESULT hr = S_OK;
    {
        // 40 of the template's 78 bytes: enough for its first line, so the write begins and then
        // fails part-way.
        zv::test::FileSizeLimit limit(40);
        ASSERT_TRUE(limit.active());
        hr = doc.LoadFile(file);
    }
    EXPECT_TRUE(FAILED(hr));
    EXPECT_FALSE(doc.IsLoaded());
    EXPECT_FALSE(QFileInfo::exists(file));

    ASSERT_EQ(doc.LoadFile(file), S_OK);
    EXPECT_TRUE(doc.IsLoaded());
    EXPECT_EQ(readFile(file), QByteArray(RatingsDocument::kEmptyTemplate));
}

// Names that hold no file fail at once: never a hang on a pipe, never a read of a folder, and
// a template that cannot be created (its folder is missing) leads to a failed load.
TEST(RatingsDocument, LoadingSomethingThatIsNotAFileFails)
{
    const QString pipe = path(QStringLiteral("pipe.xml"));
    // Opening a pipe to read blocks until someone opens it to write, and nobody does here. A load
    // that did not look at the file type first would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString unreachable = path(QStringLiteral("missing/Ratings.xml"));
    for (const QString& name : {zv::test::TempEnv::root(), pipe, unreachable}) {
        SCOPED_TRACE(name.toStdString());
        RatingsDocument doc;
        EXPECT_TRUE(FAILED(doc.LoadFile(name)));
        EXPECT_FALSE(doc.IsLoaded());
        // A first load that fails leaves no name behind, so a later save without a name has no
        // file to fall on.
        EXPECT_EQ(doc.FileName(), QString());
    }
    // The missing folder is not created on the way.
    EXPECT_FALSE(QFileInfo::exists(unreachable));
}

TEST(RatingsDocument, ReadsTheOlderRatingAttributeAndNestedContainers)
{
    const QString file = path(QStringLiteral("old.xml"));
    // Ratings lies inside another element here, and the ratings are partly in "Rating", partly in
    // "R", or in both. A value that is not a number counts as 0 with S_OK, not as a missing
    // rating.
    writeAll(file,
             "<?xml version=\"1.0\"?>\n<XML><Library><Ratings>"
             "<Artist Name=\"Old\" Rating=\"3\"><Album Name=\"A\" Rating=\"1\" R=\"2\">"
             "<Song T=\"1\" Rating=\"-1\" Name=\"S\"/><Song T=\"2\" R=\"x\" Name=\"Bad\"/></Album></Artist>"
             "</Ratings></Library></XML>");
    RatingsDocument doc;
    ASSERT_EQ(doc.LoadFile(file), S_OK);
    ASSERT_TRUE(doc.IsLoaded());
    EXPECT_EQ(rating(doc, "Old", "", 0, ""), 3);
    EXPECT_EQ(rating(doc, "Old", "A", 0, ""), 2);  // "R" wins over "Rating"
    EXPECT_EQ(rating(doc, "Old", "A", 1, "S"), -1);
    EXPECT_EQ(rating(doc, "Old", "A", 2, "Bad"), 0);  // not a number
}

TEST_F(RatingsDocumentTest, GetNodesSelectsWithXPath)
{
    doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 1, QStringLiteral("One"), 1);
    doc.SetRating(QStringLiteral("Band"), QStringLiteral("Live"), 1, QStringLiteral("Two"), 2);
    doc.SetRating(QStringLiteral("Solo"), QStringLiteral("Hits"), 0, QString(), 3);
    // A query starts at the node that artist and album select, while "//" searches the whole
    // document. The answer holds the Name of each match, in document order, each followed by a
    // line feed. A match without a name adds nothing and is still S_OK; an unknown artist or
    // album, an empty query or invalid XPath gives S_FALSE and leaves the text untouched.
    const struct {
        const char* artist;
        const char* album;
        const char* query;
        HRESULT hr;
        const char* expected;
    } cases[] = {
        {"Band", "", "Album", S_OK, "Hits\nLive\n"},
        {"", "", "Artist", S_OK, "Band\nSolo\n"},
        {"band", "live", "Song", S_OK, "Two\n"},
        {"", "", "//Album[@R='3']", S_OK, "Hits\n"},
        {"", "", "//Song[@R>1]/@Name", S_OK, ""},  // attributes have no "Name"
        {"Band", "", "Nothing", S_OK, ""},
        {"Nobody", "", "Album", S_FALSE, "unchanged"},
        {"Band", "Missing", "Song", S_FALSE, "unchanged"},
        {"", "", "Album[", S_FALSE, "unchanged"},
        {"", "", "", S_FALSE, "unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(doc.GetNodes(QString::fromUtf8(c.artist), QString::fromUtf8(c.album),
                               QString::fromUtf8(c.query), &text),
                  c.hr);
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    }
}

TEST(RatingsDocument, LoadsMalformedFilesAsTheirFailure)
{
    // A hundred thousand levels would exhaust the stack of code that walks the tree by recursion.
    // The load must refuse such a file with S_FALSE instead of crashing, closed or not.
    const QByteArray deep = QByteArray("<?xml version=\"1.0\"?><XML><Ratings>")
        + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</Ratings></XML>";
    const QByteArray deepOpen
        = QByteArray("<?xml version=\"1.0\"?><XML>") + QByteArray("<a>").repeated(200000);
    const QByteArray tmpl(RatingsDocument::kEmptyTemplate);
    // The result and the loaded state are separate: well-formed XML without a filled container
    // gives S_OK but is not loaded, so a caller must ask IsLoaded too. Fifty bytes of the template
    // end inside its Ratings tag. The garbage passes its length of 9, since it begins with a zero
    // byte that would otherwise end it.
    const struct {
        const char* what;
        QByteArray bytes;
        HRESULT hr;
        bool loaded;
    } cases[] = {
        {"empty file", QByteArray(), S_FALSE, false},
        {"truncated", tmpl.left(50), S_FALSE, false},
        {"garbage", QByteArray("\x00\xff\xfe<<>>&&", 9), S_FALSE, false},
        {"no declaration", QByteArray("<XML><Ratings/></XML>"), S_FALSE, false},
        {"no child of XML", QByteArray("<?xml version=\"1.0\"?><XML></XML>"), S_OK, false},
        {"container without children", QByteArray("<?xml version=\"1.0\"?><XML><Other/></XML>"), S_OK, false},
        {"unclosed container", tmpl.left(tmpl.indexOf("</Ratings>")), S_FALSE, false},
        {"deeply nested", deep, S_FALSE, false},
        {"deeply nested, unclosed", deepOpen, S_FALSE, false},
        {"undefined entity",
         QByteArray("<?xml version=\"1.0\"?><XML><Ratings><Artist Name=\"&bad;\"/></Ratings></XML>"), S_OK,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("bad.xml"));
        writeAll(file, c.bytes);
        RatingsDocument doc;
        EXPECT_EQ(doc.LoadFile(file), c.hr);
        EXPECT_EQ(doc.IsLoaded(), c.loaded);
        int value = 0;
        // S_FALSE holds for every case: an unloaded document has no ratings, and the one that
        // loads has no artist "a".
        EXPECT_EQ(doc.GetRating(QStringLiteral("a"), QStringLiteral("b"), 1, QStringLiteral("c"), &value),
                  S_FALSE);
        // Rating into a document that is not loaded fails, so the value cannot get lost unnoticed.
        EXPECT_EQ(doc.SetRating(QStringLiteral("a"), QStringLiteral("b"), 1, QStringLiteral("c"), 1),
                  c.loaded ? S_OK : E_FAIL);
        EXPECT_EQ(readFile(file), c.bytes);  // loading never writes
    }
}

TEST(RatingsDocument, SavingReplacesTheFileOnlyWhenComplete)
{
    const QString folder = path(QStringLiteral("save"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString a = folder + QStringLiteral("/a.xml");
    const QString b = folder + QStringLiteral("/b.xml");
    RatingsDocument doc;
    ASSERT_EQ(doc.LoadFile(a), S_OK);
    doc.SetRating(QStringLiteral("X"), QStringLiteral("Y"), 1, QStringLiteral("Z"), 3);
    ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    EXPECT_TRUE(readFile(a).contains("Name=\"Z\""));
    ASSERT_EQ(doc.SaveFile(b), S_OK);
    // A save under a name makes that file the document's own, so a later save without a name goes
    // to b.xml.
    EXPECT_EQ(doc.FileName(), b);
    EXPECT_EQ(readFile(a), readFile(b));
    // Only the two saved files are there: the temporary file a save writes first is gone once it
    // succeeds.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({QStringLiteral("a.xml"), QStringLiteral("b.xml")}));

    // Failures are reported and destroy nothing: a folder that does not exist, and a name
    // taken by a folder (the finished temporary file cannot replace it).
    EXPECT_TRUE(FAILED(doc.SaveFile(folder + QStringLiteral("/missing/c.xml"))));
    const QString taken = folder + QStringLiteral("/taken.xml");
    // The inner folder is there to show afterwards that the failed save removed nothing.
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/inside")));
    EXPECT_TRUE(FAILED(doc.SaveFile(taken)));
    EXPECT_TRUE(QFileInfo(taken + QStringLiteral("/inside")).isDir());
    // The listing leaves out folders, so taken.xml is not in it. What it proves is that the failed
    // saves left no temporary file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({QStringLiteral("a.xml"), QStringLiteral("b.xml")}));
}

// A document that holds nothing (never loaded, or its load failed) never overwrites a file.
TEST(RatingsDocument, NothingLoadedIsNeverSavedOverAFile)
{
    const QString good = path(QStringLiteral("good.xml"));
    const QString bad = path(QStringLiteral("bad.xml"));
    writeAll(bad, "<?xml version=\"1.0\"?><XML><Ratings>");
    {
        RatingsDocument doc;
        ASSERT_EQ(doc.LoadFile(good), S_OK);
        ASSERT_EQ(doc.SetRating(QStringLiteral("A"), QStringLiteral("B"), 1, QStringLiteral("C"), 2), S_OK);
        ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    }
    const QByteArray stored = readFile(good);

    RatingsDocument never;
    // Refused although a name is given: without content, a save would wipe out the good file.
    EXPECT_EQ(never.SaveFile(good), E_FAIL);
    RatingsDocument failed;
    // The order matters. The first load gives the document the good file's name, the second fails
    // and drops the content but not the name, so a save without a name would hit the good file.
    ASSERT_EQ(failed.LoadFile(good), S_OK);
    ASSERT_EQ(failed.LoadFile(bad), S_FALSE);
    EXPECT_EQ(failed.SaveFile(QString()), E_FAIL);  // still named after the good file
    EXPECT_EQ(readFile(good), stored);
    EXPECT_EQ(readFile(bad), QByteArray("<?xml version=\"1.0\"?><XML><Ratings>"));
}

TEST(RatingsDocument, FiftyThousandSongsLoadReadAndSave)
{
    const QString file = path(QStringLiteral("big.xml"));
    {
        RatingsDocument doc;
        ASSERT_EQ(doc.LoadFile(file), S_OK);
        // 500 artists with 10 albums of 10 songs make the 50,000 songs counted below. The
        // remainder of 5 less 1 spreads the ratings from -1 to 3.
        for (int artist = 0; artist < 500; ++artist)
            for (int album = 0; album < 10; ++album)
                for (int song = 1; song <= 10; ++song)
                    ASSERT_EQ(doc.SetRating(QStringLiteral("Artist %1").arg(artist),
                                            QStringLiteral("Album %1").arg(album), song,
                                            QStringLiteral("Song %1").arg(song),
                                            (artist + album + song) % 5 - 1),
                              S_OK);
        ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    }
    RatingsDocument doc;
    ASSERT_EQ(doc.LoadFile(file), S_OK);
    ASSERT_TRUE(doc.IsLoaded());
    // 499 + 9 + 10 is 518, which leaves 3 when divided by 5, so the expected rating is 2.
    EXPECT_EQ(rating(doc, "artist 499", "album 9", 10, "song 10"), (499 + 9 + 10) % 5 - 1);
    QString songs;
    ASSERT_EQ(doc.GetNodes(QString(), QString(), QStringLiteral("//Song"), &songs), S_OK);
    EXPECT_EQ(songs.count(QLatin1Char('\n')), 50000);
    const qint64 size = QFileInfo(file).size();
    ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    // Saving an unchanged document must not let the file grow, for instance by white space added
    // again at each save.
    EXPECT_EQ(QFileInfo(file).size(), size);
}

// A track number of 0 says nothing about a song: it never finds another song of the album.
TEST_F(RatingsDocumentTest, ATrackZeroSongIsNeverFoundForAnotherTrackZeroSong)
{
    ASSERT_EQ(doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 0, QStringLiteral("Intro"), 3),
              S_OK);
    EXPECT_EQ(rating(doc, "Band", "Hits", 0, "Outro", S_FALSE), -2);
    // The rule must also hold for a song whose T="0" was read from a file, not just for one added
    // in memory.
    ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    RatingsDocument again;
    ASSERT_EQ(again.LoadFile(file), S_OK);
    EXPECT_EQ(rating(again, "Band", "Hits", 0, "Outro", S_FALSE), -2);
}

// Names are found without regard to case, also beyond ASCII; of two that differ only in case,
// the first in the file answers, before and after more artists and albums are added.
TEST(RatingsDocument, TheFirstOfEqualNamesAnswers)
{
    const QString file = path(QStringLiteral("equal.xml"));
    // The escapes are UTF-8 bytes, the encoding XML assumes when the declaration names none. The
    // two bands differ only in case, and so do two albums of the first, each with a rating of its
    // own to show which one answered.
    writeAll(file,
             "<?xml version=\"1.0\"?><XML><Ratings>"
             "<Artist Name=\"Band\"><Album Name=\"Hits\" R=\"1\"/><Album Name=\"HITS\" R=\"2\"/></Artist>"
             "<Artist Name=\"BAND\"><Album Name=\"Hits\" R=\"3\"/></Artist>"
             "<Artist Name=\"\xc3\x84rzte\"><Album Name=\"\xc3\x9c\" R=\"0\"/></Artist>"
             "</Ratings></XML>");
    RatingsDocument doc;
    ASSERT_EQ(doc.LoadFile(file), S_OK);
    EXPECT_EQ(rating(doc, "band", "hits", 0, ""), 1);
    EXPECT_EQ(rating(doc, "\xc3\xa4rzte", "\xc3\xbc", 0, ""), 0);
    ASSERT_EQ(doc.SetRating(QStringLiteral("Other"), QStringLiteral("New"), 0, QString(), 2), S_OK);
    // "bAND" matches the first band, so the album is added there; no third band appears, and the
    // second one gets nothing.
    ASSERT_EQ(doc.SetRating(QStringLiteral("bAND"), QStringLiteral("New"), 0, QString(), 3), S_OK);
    EXPECT_EQ(rating(doc, "OTHER", "new", 0, ""), 2);
    EXPECT_EQ(rating(doc, "Band", "NEW", 0, ""), 3);
    // Still the 1 of the first "Hits", not the 2 of "HITS" or the 3 of the second band, after the
    // additions.
    EXPECT_EQ(rating(doc, "BAND", "HITS", 0, ""), 1);
    QString albums;
    ASSERT_EQ(doc.GetNodes(QStringLiteral("band"), QString(), QStringLiteral("Album"), &albums), S_OK);
    EXPECT_EQ(albums, QStringLiteral("Hits\nHITS\nNew\n"));
}

// A save that runs out of room (a full disk, here a file size limit in a child process) fails,
// and the file keeps its old content whole: no cut file, no temporary file left beside it.
TEST(RatingsDocument, SaveThatRunsOutOfRoomFailsAndKeepsTheOldFile)
{
    const QString folder = path(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Ratings.xml");
    RatingsDocument doc;
    ASSERT_EQ(doc.LoadFile(file), S_OK);
    ASSERT_EQ(doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 1, QStringLiteral("Intro"), 2),
              S_OK);
    ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    const QByteArray old = zv::test::readFile(file);
    // Makes the new content much larger than the old one, so that a cut or replaced file could not
    // pass for the old content.
    for (int artist = 0; artist < 1000; ++artist)
        ASSERT_EQ(doc.SetRating(QStringLiteral("Artist %1").arg(artist), QStringLiteral("Album"), 1,
                                QStringLiteral("Song"), 1),
                  S_OK);
    // A trial save tells how many bytes the whole document takes. It also gives the document the
    // probe's name, so the saves below must name their file.
    const QString probe = path(QStringLiteral("probe.xml"));
    ASSERT_EQ(doc.SaveFile(probe), S_OK);
    const qint64 size = QFileInfo(probe).size();
    ASSERT_GT(size, 64 * 1024);

    // The room ends one byte short, a little earlier, half-way and before the first byte. One byte
    // short matters most: a save that ignores the result of its last write would take it for
    // success.
    for (const qint64 limit : {size - 1, size - 100, size / 2, qint64(0)}) {
        SCOPED_TRACE(limit);
        // The child gets its own copy of the document and keeps the limit to itself, so the parent
        // can still write and check freely.
        const pid_t child = ::fork();
        if (child == 0) {
            const zv::test::FileSizeLimit small(limit);
            // The exit status carries the result: 0 for S_OK, 1 for a failure, 2 for another
            // success code such as S_FALSE. _exit leaves without the parent's exit handlers and
            // test clean-up.
            const HRESULT hr = doc.SaveFile(file);
            ::_exit(hr == S_OK ? 0 : FAILED(hr) ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Crossing a file size limit raises a signal that ends a process by default. The child has
        // to exit by itself, which shows that SaveFile returned its error.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(zv::test::readFile(file), old);
        // Hidden files are listed too, so a temporary file with a leading dot would not escape.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList {QStringLiteral("Ratings.xml")});
    }
}

// Processes that load a missing file at the same moment all load the template: none sees it
// half-written, and none replaces what another wrote.
TEST(RatingsDocument, FirstLoadsAtTheSameMomentAllSucceed)
{
    // Threads, each with a document of its own, stand in for the processes. The moment in which
    // two of them collide is short, so it is tried 200 times.
    constexpr int kRounds = 200;
    constexpr int kLoaders = 4;
    const QString folder = path(QStringLiteral("race"));
    ASSERT_TRUE(QDir().mkpath(folder));
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A new name in each round, because only a missing file makes the loaders create the
        // template.
        const QString file = folder + QStringLiteral("/Ratings%1.xml").arg(round);
        std::latch start(kLoaders);
        std::atomic<int> failures {0};
        std::vector<std::thread> loaders;
        for (int i = 0; i < kLoaders; ++i)
            loaders.emplace_back([&] {
                RatingsDocument doc;
                // No thread goes on until all four have arrived, with their documents already
                // built, so the loads start as close together as possible.
                start.arrive_and_wait();
                if (doc.LoadFile(file) != S_OK || !doc.IsLoaded())
                    ++failures;
            });
        // All threads must be joined before the round ends, since they use its latch, counter and
        // file name by reference.
        for (std::thread& loader : loaders)
            loader.join();
        failed += failures;
        ASSERT_EQ(zv::test::readFile(file), QByteArray(RatingsDocument::kEmptyTemplate));
    }
    EXPECT_EQ(failed, 0);
    // One file per round, hidden ones counted, so a single leftover would make it more than 200.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), kRounds);  // no temporary left
}

// Nothing in a ratings file nests deeper than a song in a wrapped container. A deeper file
// is refused as a malformed one is, and left as it is: it is never saved over.
TEST(RatingsDocument, DocumentsNestedDeeperThanTheFormatFailAsMalformed)
{
    const QString file = path(QStringLiteral("deep.xml"));
    const QByteArray head = "<?xml version=\"1.0\"?><XML><Ratings>";
    const QByteArray tail = "</Ratings></XML>";
    // Opens artist, album and song without closing them, so that a case can put something inside
    // the song before songEnd.
    const QByteArray song = "<Artist Name=\"a\"><Album Name=\"b\"><Song T=\"1\" R=\"2\" Name=\"c\">";
    const QByteArray songEnd = "</Song></Album></Artist>";
    // The limit goes by the place in the format and not by depth alone. The "x" in a plain song is
    // on level 6 (XML, Ratings, Artist, Album, Song, x) and is refused, though a song in a wrapped
    // container is also on level 6 and loads.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"an element in a song", head + song + "<x/>" + songEnd + tail},
        {"an element in a song of a wrapped container",
         "<?xml version=\"1.0\"?><XML><Wrap><Ratings>" + song + "<x/>" + songEnd + "</Ratings></Wrap></XML>"},
        {"100,000 levels",
         head + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(file, c.bytes);
        RatingsDocument doc;
        ASSERT_EQ(doc.LoadFile(file), S_FALSE);
        EXPECT_FALSE(doc.IsLoaded());
        // The refused document holds nothing, so even a save that names the file must not replace
        // it.
        EXPECT_EQ(doc.SaveFile(file), E_FAIL);
        EXPECT_EQ(zv::test::readFile(file), c.bytes);
    }
    // The deepest the format goes loads, text inside a song included.
    writeAll(file,
             "<?xml version=\"1.0\"?><XML><Wrap><Ratings>" + song + "text" + songEnd
                 + "</Ratings></Wrap></XML>");
    RatingsDocument doc;
    ASSERT_EQ(doc.LoadFile(file), S_OK);
    EXPECT_EQ(rating(doc, "a", "b", 1, "c"), 2);
}

namespace {

// The song names as the library's plain-text ratings reader takes them from a saved file: a
// value is the bytes between the opening quote and the next double quote, which must come
// before the next ">", with XML's character references decoded. Empty when a value breaks
// that rule.
QStringList namesAsPlainText(const QByteArray& text)
{
    QStringList names;
    for (qsizetype at = text.indexOf("<Song"); at >= 0; at = text.indexOf("<Song", at + 1)) {
        // Skips the 6 characters of the attribute's start. When it is not found, -1 + 6 gives 5,
        // which is why an open below 6 means that there is no name.
        const qsizetype open = text.indexOf("Name=\"", at) + 6;
        const qsizetype close = text.indexOf('"', open);
        const qsizetype end = text.indexOf('>', open);
        // A missing ">" gives -1, which is below close as well, so one comparison covers both a
        // ">" inside the value and none at all.
        if (open < 6 || close < 0 || end < close)
            return {};
        QByteArray value = text.mid(open, close - open);
        QByteArray decoded;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const qsizetype semicolon = value.indexOf(';', i);
            // An "&" with no semicolon after it is taken as it stands, like any other byte.
            if (value[i] != '&' || semicolon < 0) {
                decoded += value[i];
                continue;
            }
            // For "&#9;" with the "&" at i, the semicolon is at i + 3, so ref is the two
            // characters "#9" and decodes to a tab.
            const QByteArray ref = value.mid(i + 1, semicolon - i - 1);
            // The named references are looked up first, then the hexadecimal "#x" before the plain
            // "#", which would match it as well. Anything else gives the empty list and fails the
            // comparison.
            static const QHash<QByteArray, char> named
                = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
            if (named.contains(ref))
                decoded += named.value(ref);
            else if (ref.startsWith("#x"))
                decoded += QString(QChar(ref.mid(2).toUInt(nullptr, 16))).toUtf8();
            else if (ref.startsWith('#'))
                decoded += QString(QChar(ref.mid(1).toUInt())).toUtf8();
            else
                return {};
            // Moves to the semicolon; the loop's own step then goes past it.
            i = semicolon;
        }
        // Converted only once all bytes are together, because a character of several UTF-8 bytes
        // is copied over one byte at a time.
        names << QString::fromUtf8(decoded);
    }
    return names;
}

}  // namespace

// Names with characters that XML writes specially come back the same through the server and
// through the library's plain-text reader ("&" and '"' as the "_" they are stored as).
TEST_F(RatingsDocumentTest, NamesRoundTripThroughTheServerAndThePlainTextReader)
{
    const struct {
        const char* name;
        const char* plain;
    } cases[] = {
        {"Tab\there", "Tab\there"},
        {"Line\nfeed", "Line\nfeed"},
        {"a < b", "a < b"},
        {"a > b", "a > b"},
        {"<>", "<>"},
        {"Salt & Pepper", "Salt _ Pepper"},
        {"The \"Best\"", "The _Best_"},
        {"It's", "It's"},
        {"Tab\t<LF\n>&\"", "Tab\t<LF\n>__"},
    };
    // All nine titles share track 1, yet each one adds a song: setting a rating does not replace a
    // song merely because its track is the same. The saved songs come in the order in which they
    // were added, so the lists can be compared directly.
    QStringList expected;
    for (const auto& c : cases) {
        ASSERT_EQ(
            doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 1, QString::fromUtf8(c.name), 2),
            S_OK);
        expected << QString::fromUtf8(c.plain);
    }
    ASSERT_EQ(doc.SaveFile(QString()), S_OK);
    // This holds only if ">" is written as a reference in the file, since a bare one inside a name
    // would break the reader's rule.
    EXPECT_EQ(namesAsPlainText(zv::test::readFile(file)), expected);

    // An XML parser turns a bare tab or line feed in an attribute into a space, so these names
    // survive the reload only when the save writes them as character references.
    RatingsDocument again;
    ASSERT_EQ(again.LoadFile(file), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Track 0 rules out a match by track, so each song must be found by its title alone, given
        // as it was before "&" and the quote became "_".
        EXPECT_EQ(rating(again, "Band", "Hits", 0, c.name), 2);
    }
}
