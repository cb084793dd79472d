// The shared corpus of real files read through the facade's type readers (LoadFromFile: no
// size floor). Every file must read without a fault; the well-formed MP3s must give what they
// carry, with the duration their headers describe.
#include "platform/wmf/asf_editor.h"
#include "tags/aac/aac_file.h"
#include "tags/ape/ape_tag.h"
#include "tags/facade/mp3_tag.h"
#include "tags/flac/flac_file.h"
#include "tags/id3v1/id3v1_tag.h"
#include "tags/id3v2/id3v2_tag.h"
#include "tags/mp4/tag_m4a.h"
#include "tags/mpeg/mpeg_audio.h"
#include "tags/ogg/ogg_vorbis.h"
#include "tags/toolkit/byte_stream.h"
#include "tags/wma/wma_tags.h"
#include "tests/support/corpus.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using zv::test::corpusFile;
using zv::test::corpusFolder;

// Each format's reader over the corpus files of its kind: which files it takes and which it
// refuses (another codec in the same container, another format under a familiar extension).
struct FormatCase {
    const char* file;
    bool (*read)(const QString& path);
    bool valid;
};

bool readFlac(const QString& path)
{
    return TFLACfile().ReadFromFile(path);
}

bool readOgg(const QString& path)
{
    return TOggVorbis().ReadFromFile(path);
}

bool readWma(const QString& path)
{
    TWMATagData data;
    return OpenWMAFile(path, data, true);
}

bool readAac(const QString& path)
{
    TAACfile aac;
    return aac.ReadFromFile(path) && aac.HeaderType != TAACfile::kHeaderUnknown;
}

bool readM4a(const QString& path)
{
    return TTagM4A().ReadFromFile(path);
}

class CorpusFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(CorpusFormats, ReaderTakesItsOwnFilesOnly)
{
    const QString path = corpusFile(QString::fromLatin1(GetParam().file));
    ZV_REQUIRE_CORPUS(!path.isEmpty());
    EXPECT_EQ(GetParam().read(path), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, CorpusFormats,
    testing::Values(
        FormatCase {"silence-44-s.flac", readFlac, true}, FormatCase {"no-tags.flac", readFlac, true},
        FormatCase {"flac_application.flac", readFlac, true},
        FormatCase {"variable-block.flac", readFlac, true},
        FormatCase {"52-overwritten-metadata.flac", readFlac, true},
        FormatCase {"52-too-short-block-size.flac", readFlac, true},
        FormatCase {"106-short-picture-block-size.flac", readFlac, true},
        FormatCase {"ooming-header.flac", readFlac, true}, FormatCase {"silence-44-s.mp3", readFlac, false},
        FormatCase {"empty.ogg", readOgg, true}, FormatCase {"multipagecomment.ogg", readOgg, true},
        FormatCase {"multipage-setup.ogg", readOgg, true}, FormatCase {"example.opus", readOgg, false},
        FormatCase {"sample.oggtheora", readOgg, false}, FormatCase {"empty.oggflac", readOgg, false},
        FormatCase {"silence-1.wma", readWma, true}, FormatCase {"silence-2.wma", readWma, true},
        FormatCase {"silence-3.wma", readWma, true}, FormatCase {"issue_29.wma", readWma, true},
        FormatCase {"adif.aac", readAac, true}, FormatCase {"empty.aac", readAac, true},
        FormatCase {"has-tags.m4a", readM4a, true}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(Corpus, EveryFileReadsWithoutFault)
{
    QDir dir(corpusFolder());
    ZV_REQUIRE_CORPUS(dir.exists());
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    int read = 0;
    for (const QString& name : names) {
        TMP3Tag tag;
        tag.LoadFromFile(dir.filePath(name));
        read += tag.FullPath() == dir.filePath(name);
        // Every file also goes through each MP3-family reader whatever its type: foreign
        // formats must be answered with "no tag" or a failure, never a fault.
        TFileByteStream stream;
        ASSERT_TRUE(stream.Open(dir.filePath(name))) << name.toStdString();
        TID3v2 v2;
        v2.ReadFromHandle(stream);
        TID3v1 v1;
        v1.ReadFromHandle(stream);
        TAPETag ape;
        ape.ReadFromHandle(stream);
        TMPEGaudio mpeg;
        mpeg.ReadFromHandle(stream);
        // What they report lies inside the file.
        EXPECT_LE(v2.TagSize, stream.Size()) << name.toStdString();
        EXPECT_LE(v1.EndTagsSize(), stream.Size()) << name.toStdString();
        EXPECT_LE(mpeg.FrameFound ? mpeg.FramePosition + 4 : 0, stream.Size()) << name.toStdString();
    }
    EXPECT_GT(read, 0);
}

// APE tags of other projects' test files: one whose item count is higher than the items it
// holds, and one behind damaged audio data.
TEST(Corpus, ApeTagsWithLyingCounts)
{
    ZV_REQUIRE_CORPUS(QDir(corpusFolder()).exists());
    TAPETag counted;
    ASSERT_TRUE(counted.ReadFromFile(corpusFolder() + QStringLiteral("/145-invalid-item-count.apev2")));
    EXPECT_TRUE(counted.Exists);
    EXPECT_LT(counted.Fields.size(), 18u);
    EXPECT_EQ(counted.GetValue(QStringLiteral("bpm")), "71");

    TAPETag broken;
    ASSERT_TRUE(broken.ReadFromFile(corpusFolder() + QStringLiteral("/brokentag.apev2")));
    EXPECT_TRUE(broken.Exists);
    EXPECT_EQ(broken.GetValue(QStringLiteral("ALBUM")), "A test case");
}

struct Expected {
    const char* file;
    const char* artist;
    const char* title;
    const char* album;
    int track;
    const char* year;
    int duration;
};

TEST(Corpus, WellFormedMp3sGiveTheirTags)
{
    ZV_REQUIRE_CORPUS(QDir(corpusFolder()).exists());
    const Expected cases[] = {
        {"silence-44-s.mp3", "piman", "Silence", "Quod Libet Test Data", 2, "2004", 4},
        {"silence-44-s-v1.mp3", "piman", "Silence", "Quod Libet Test Data", 2, "2004", 4},
        {"id3v22-test.mp3", "Anais Mitchell", "cosmic american", "Hymns for the Exiled", 3, "2004", 0},
        {"id3v1v2-combined.mp3", "Anais Mitchell", "cosmic american", "Hymns for the Exiled", 3, "2004", 0},
        {"vbri.mp3", "Basshunter", "I Can Walk On Water I Can Fly", "I Can Walk On Water I Can Fly", 1,
         "2007", 222},
        {"apev2-lyricsv2.mp3", "Auth", "A song", "A song    EP", 0, "0", 211},
        {"xing.mp3", "", "", "", 0, "", 2},
        {"silence-44-s-mpeg2.mp3", "", "", "", 0, "", 4},
        {"silence-44-s-mpeg25.mp3", "", "", "", 0, "", 4},
        {"bad-TYER-frame.mp3", "From 1.01 To 1.02", nullptr, "Splitted by Mp3Splt v. 2.1", 0, nullptr, 1},
        // The ID3v2 texts (over 100 characters) win over the 30-character ID3v1 ones.
        {"97-unknown-23-update.mp3",
         "aaaaaaaaaaaaaaaaaaaaaaa vvvvvvvvvvvvvvvvveeeeeerrrrrrrrrrrrrrrryyyyyyyyyyyyy "
         "loooooooooooooooooooooooooooooonnnnnnggggggggggggg artist name",
         "aaaaaaaaaaaaaaaaaaaaaaa vvvvvvvvvvvvvvvvveeeeeerrrrrrrrrrrrrrrryyyyyyyyyyyyy "
         "loooooooooooooooooooooooooooooonnnnnnggggggggggggg "
         "ttttttttttttttttiiiiiiiiiiiiiittttttttttllllllllllllllleeeeeeeeeeeeeeeeeee",
         "", 0, "", 4},
        // Untagged files of four frames, counted by a Xing or "Info" header: 0.1 s.
        {"lame.mp3", "", "", "", 0, "", 0},
        {"lame-peak.mp3", "", "", "", 0, "", 0},
        {"no-tags.mp3", "", "", "", 0, "", 0}};
    for (const Expected& e : cases) {
        TMP3Tag tag;
        tag.LoadFromFile(corpusFolder() + u'/' + QString::fromLatin1(e.file));
        EXPECT_EQ(tag.Artist(), e.artist) << e.file;
        if (e.title) {
            EXPECT_EQ(tag.Title(), e.title) << e.file;
        }
        EXPECT_EQ(tag.Album(), e.album) << e.file;
        EXPECT_EQ(tag.TrackNumber, e.track) << e.file;
        if (e.year) {
            EXPECT_EQ(tag.Year(), e.year) << e.file;
        }
        EXPECT_NEAR(int(tag.Duration), e.duration, 1) << e.file;
    }
}

// Bare ID3v2 tags (no audio type of their own, so read by the ID3v2 reader itself): a 2.3
// tag unsynchronised as a whole, and a 2.4 tag with an extended header before its frames.
TEST(Corpus, Id3v2TagsWithUnsynchronisationAndExtendedHeader)
{
    ZV_REQUIRE_CORPUS(QDir(corpusFolder()).exists());
    TID3v2 unsynch;
    ASSERT_TRUE(unsynch.ReadFromFile(corpusFolder() + QStringLiteral("/id3v23_unsynch.id3")));
    EXPECT_TRUE(unsynch.Exists);
    EXPECT_EQ(unsynch.Version, 3);
    EXPECT_EQ(unsynch.Title, "My babe just cares for me");
    EXPECT_EQ(unsynch.Artist, "Nina Simone");
    EXPECT_EQ(unsynch.Album, "100% Jazz");
    EXPECT_EQ(unsynch.Track, 3);

    TID3v2 extended;
    ASSERT_TRUE(extended.ReadFromFile(corpusFolder() + QStringLiteral("/id3v24_extended_header.id3")));
    EXPECT_EQ(extended.Version, 4);
    EXPECT_EQ(extended.Title, "One Second of Silence");
    EXPECT_EQ(extended.Artist, "Snild Dolkow");
    EXPECT_EQ(extended.Album, "Mutagen Bug Reports");
    EXPECT_EQ(extended.Track, 1);
    EXPECT_EQ(extended.Year, "2023");
    EXPECT_EQ(extended.Comment, "This is a comment!");
    EXPECT_EQ(extended.GenreText, "Relaxation..? :)");
}

}  // namespace
