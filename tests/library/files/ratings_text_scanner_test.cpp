// The fast reader of "Ratings.xml": attribute values, the elements it hands on, and text cut
// anywhere.
#include "library/files/ratings_text_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what ScanRatingsText reports, one text line for each artist, album or song in the order
// of the calls, so that a whole scan can be compared with a list of strings. One sample text is
// scanned complete and then cut at every length. DecodeRatingsAttribute is tested apart from the
// scanner, with a table of raw values and the text each must give.
class RecordingSink : public TRatingsTextSink {
public:
    void Artist(const QString& name) override { lines.push_back("artist " + name.toStdString()); }
    void Album(const QString& title, bool hasRating, int rating) override
    {
        // The suffix appears only when the scanner reports a rating, which keeps an album without
        // one ("album Live") apart from an album rated -1 ("album a > b R-1").
        lines.push_back("album " + title.toStdString() + (hasRating ? " R" + std::to_string(rating) : ""));
    }
    void Song(const QString& title, int rating, int track) override
    {
        lines.push_back("song " + title.toStdString() + " R" + std::to_string(rating) + " T"
                        + std::to_string(track));
    }
    std::vector<std::string> lines;
};

// The sample mixes the forms a reader has to handle: attributes in different orders, a song
// without a name, a song without a rating, elements closed both ways, an escape, UTF-8 bytes, and
// a bare ">" inside a value that must not end the tag.
const QByteArray kRatings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<XML>\r\n\t<Ratings>\r\n"
                            "\t\t<Artist Name=\"AC/DC\">\r\n"
                            "\t\t\t<Album Name=\"Back in Black\" R=\"3\">\r\n"
                            "\t\t\t\t<Song T=\"1\" R=\"2\" Name=\"Hells Bells\"></Song>\r\n"
                            "\t\t\t\t<Song T=\"2\" R=\"1\"/>\r\n"
                            "\t\t\t\t<Song Name=\"Unrated\"></Song>\r\n"
                            "\t\t\t</Album>\r\n"
                            "\t\t\t<Album Name=\"Live\"/>\r\n"
                            "\t\t</Artist>\r\n"
                            "\t\t<Artist Name=\"Empty\"/>\r\n"
                            "\t\t<Artist Name=\"Caf\xc3\xa9 &amp; Co\">\r\n"
                            "\t\t\t<Album Name=\"a > b\" R=\"-1\"></Album>\r\n"
                            "\t\t</Artist>\r\n"
                            "\t</Ratings>\r\n</XML>";

TEST(RatingsTextScanner, HandsOnTheElementsInFileOrder)
{
    RecordingSink sink;
    EXPECT_TRUE(ScanRatingsText(kRatings, sink));
    // Nine elements give eight lines: the song "Unrated" has no R and is not handed on. The song
    // without a Name arrives with an empty title, hence the two spaces in "song  R1 T2".
    EXPECT_EQ(sink.lines,
              std::vector<std::string>({"artist AC/DC", "album Back in Black R3", "song Hells Bells R2 T1",
                                        "song  R1 T2", "album Live", "artist Empty",
                                        "artist Caf\xc3\xa9 & Co", "album a > b R-1"}));
}

TEST(RatingsTextScanner, TextWithoutArtistsAnswersFalse)
{
    RecordingSink sink;
    // The answer tells whether artists were found, not whether the text is well-formed.
    EXPECT_FALSE(ScanRatingsText("<XML><Ratings></Ratings></XML>", sink));
}

TEST(RatingsTextScanner, TextCutAnywhereIsReadUpToTheCut)
{
    // The cuts start at the empty text and also fall inside tags, inside "&amp;" and between the
    // two bytes of the accented letter.
    for (qsizetype length = 0; length < kRatings.size(); ++length) {
        RecordingSink sink;
        ScanRatingsText(kRatings.left(length), sink);
        // The full text gives eight lines, so a cut may lose elements but never add one. The
        // length is printed to identify the failing cut.
        EXPECT_LE(sink.lines.size(), 8u) << length;
    }
}

struct AttributeCase {
    const char* label;
    QByteArray raw;
    const char* text;
};

class RatingsAttribute : public testing::TestWithParam<AttributeCase> {};

TEST_P(RatingsAttribute, DecodesOnce)
{
    EXPECT_EQ(DecodeRatingsAttribute(GetParam().raw).toStdString(), GetParam().text);
}

// "&amp;lt;" must become "&lt;"; a second pass would turn it into "<". References that name no
// valid character (the surrogate D800, zero, a negative number) stay as written, as do unknown and
// unterminated entities.
INSTANTIATE_TEST_SUITE_P(
    Values, RatingsAttribute,
    testing::Values(AttributeCase {"Plain", "Abba", "Abba"},
                    AttributeCase {"FiveEscapes", "&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
                    AttributeCase {"DecimalReference", "&#233;t&#233;", "\xc3\xa9t\xc3\xa9"},
                    AttributeCase {"HexReference", "&#x20AC;", "\xe2\x82\xac"},
                    AttributeCase {"DecodedOnlyOnce", "&amp;lt;", "&lt;"},
                    AttributeCase {"UnknownEntityStays", "Tom &nbsp; Jerry", "Tom &nbsp; Jerry"},
                    AttributeCase {"LoneAmpersandStays", "Salt & Pepper", "Salt & Pepper"},
                    AttributeCase {"UnterminatedStays", "&amp", "&amp"},
                    AttributeCase {"InvalidReferenceStays", "&#xD800;&#0;&#-5;", "&#xD800;&#0;&#-5;"},
                    AttributeCase {"RawGreaterThan", "a>b", "a>b"},
                    AttributeCase {"Utf8AfterEscapes", "Bj\xc3\xb6rk &amp; co", "Bj\xc3\xb6rk & co"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

}  // namespace
