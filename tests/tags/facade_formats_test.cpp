#include "foundation/files/inotify_kernel.h"
#include "platform/wmf/asf_editor.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/wma/wma_tags.h"
#include "tests/support/corpus.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/inotify.h>

using namespace zv::test;

namespace {

std::unique_ptr<TMP3Tag> ReadWhole(const QString& path)
{
    const QFileInfo info(path);
    return std::unique_ptr<TMP3Tag>(ReadTagFromFile(path, false, 0, info.size(), 0));
}

// How often the file was opened while `read` ran, as the kernel reports it (every open of the
// file, whoever made it). The kernel merges an event into the same one queued just before it,
// so the file's folder is watched too: its event for each open comes between the file's own.
int OpensDuring(const QString& path, const std::function<void()>& read)
{
    TLinuxInotify kernel;
    const int file = kernel.Open() ? kernel.AddWatch(QFile::encodeName(path), IN_OPEN) : -1;
    if (file < 0 || kernel.AddWatch(QFile::encodeName(QFileInfo(path).absolutePath()), IN_OPEN) < 0)
        return -1;
    read();
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (long got; (got = kernel.Read(buffer, sizeof buffer, 0)) > 0;) {
        for (long at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += event->wd == file && (event->mask & IN_OPEN) != 0 ? 1 : 0;
            at += long(sizeof(inotify_event)) + long(event->len);
        }
    }
    return opens;
}

// Every field of a record a read fills, as one text, so that two reads compare field by field.
QString Fields(const TMP3Tag& tag)
{
    return QStringList {
        tag.FullPath(),
        tag.FileName(),
        tag.Title(),
        tag.Artist(),
        tag.Album(),
        tag.Comment(),
        tag.Year(),
        tag.GenreText(),
        tag.TrackText(),
        tag.BitrateText(),
        QString::number(tag.GenreIndex),
        QString::number(tag.TrackNumber),
        QString::number(tag.Rating),
        QString::number(tag.Duration),
        QString::number(tag.Bitrate),
        QString::number(tag.FileSize),
        QString::number(int(tag.Valid) + 2 * int(tag.NoTag) + 4 * int(tag.HasID3v1) + 8 * int(tag.HasID3v2))}
        .join(QLatin1Char('|'));
}

QStringList Meta(std::initializer_list<const char*> pairs)
{
    QStringList args;
    for (const char* p : pairs)
        args << QStringLiteral("-metadata") << QString::fromUtf8(p);
    return args;
}

}  // namespace

TEST(FacadeFormats, OggThroughReadTagFromFile)
{
    const QString path
        = oggTone(QStringLiteral("facade.ogg"), 12,
                  {QStringLiteral("-c"), QStringLiteral("TITLE=05 - Song"), QStringLiteral("-c"),
                   QStringLiteral("ARTIST=Band"), QStringLiteral("-c"), QStringLiteral("ALBUM=Disc"),
                   QStringLiteral("-c"), QStringLiteral("TRACKNUMBER=5/9"), QStringLiteral("-c"),
                   QStringLiteral("DATE=1990"), QStringLiteral("-c"), QStringLiteral("GENRE=Rock")});
    ASSERT_GE(QFileInfo(path).size(), 30000);
    const auto tag = ReadWhole(path);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->Valid);
    EXPECT_EQ(tag->Title(), QStringLiteral("Song"));
    EXPECT_EQ(tag->Artist(), QStringLiteral("Band"));
    EXPECT_EQ(tag->Album(), QStringLiteral("Disc"));
    EXPECT_EQ(tag->TrackNumber, 5);
    EXPECT_EQ(tag->Year(), QStringLiteral("1990"));
    EXPECT_EQ(tag->GenreText(), QStringLiteral("Rock"));  // the Ogg branch keeps the genre as text
    EXPECT_EQ(tag->GenreIndex, 255u);
    EXPECT_EQ(tag->Duration, 12u);
    EXPECT_TRUE(tag->BitrateText().startsWith(QLatin1Char('v')));
    EXPECT_TRUE(tag->HasID3v1);
    EXPECT_FALSE(tag->HasID3v2);
}

TEST(FacadeFormats, FlacTrackOfTotalAndGenreText)
{
    const QString path
        = flacTone(QStringLiteral("facade.flac"), 2,
                   {QStringLiteral("-T"), QStringLiteral("TRACKNUMBER=02/10"), QStringLiteral("-T"),
                    QStringLiteral("ARTIST=Band"), QStringLiteral("-T"), QStringLiteral("GENRE=Jazz")});
    TMP3Tag tag;
    tag.LoadFromFile(path);
    EXPECT_TRUE(tag.Valid);
    EXPECT_EQ(tag.TrackNumber, 2);
    EXPECT_EQ(tag.Artist(), QStringLiteral("Band"));
    EXPECT_EQ(tag.GenreText(), QStringLiteral("Jazz"));
    EXPECT_EQ(tag.Duration, 2u);
    EXPECT_GT(tag.Bitrate, 0u);
    EXPECT_FALSE(tag.HasID3v1);
}

TEST(FacadeFormats, WmaArtistFallbacksRatingAndGenreIndex)
{
    const QString path
        = ffmpegTone(QStringLiteral("facade.wma"), 3,
                     QStringList {QStringLiteral("-c:a"), QStringLiteral("wmav2")}
                         + Meta({"title=Tone", "artist=???", "album=Record", "genre=rock", "comment=Note"}));
    auto editor = wmf::WMCreateEditor();
    ASSERT_TRUE(editor->Open(path));
    ASSERT_TRUE(editor->AddAttribute(0, QStringLiteral("WM/AlbumArtist"), wmf::AttributeType::String,
                                     wmf::TextValue(QStringLiteral("Album Band"))));
    QByteArray rating("\x32\0\0\0", 4);  // 50
    ASSERT_TRUE(
        editor->AddAttribute(0, QStringLiteral("WM/SharedUserRating"), wmf::AttributeType::Dword, rating));
    ASSERT_TRUE(editor->Flush());

    TMP3Tag tag;
    tag.LoadFromFile(path);
    ASSERT_TRUE(tag.Valid);
    EXPECT_EQ(tag.Artist(), QStringLiteral("Album Band"));
    EXPECT_EQ(tag.Title(), QStringLiteral("Tone"));
    EXPECT_EQ(tag.Album(), QStringLiteral("Record"));
    EXPECT_EQ(tag.Comment(), QStringLiteral("Note"));
    EXPECT_EQ(tag.GenreIndex, 17u);
    EXPECT_TRUE(tag.GenreText().isEmpty());
    EXPECT_EQ(tag.Rating, 3u);
    EXPECT_EQ(tag.Duration, 3u);
    EXPECT_TRUE(tag.HasID3v2);
}

TEST(FacadeFormats, M4aTagsAndLengthFromTheMovieHeader)
{
    const QString path = ffmpegTone(
        QStringLiteral("facade.m4a"), 4,
        QStringList {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-movflags"),
                     QStringLiteral("+faststart")}
            + Meta({"title=Café", "artist=Band", "album=Disc", "track=7/12", "date=2011", "genre=Pop"}));
    TMP3Tag tag;
    tag.LoadFromFile(path);
    ASSERT_TRUE(tag.Valid);
    EXPECT_EQ(tag.Title(), QStringLiteral("Café"));
    EXPECT_EQ(tag.Artist(), QStringLiteral("Band"));
    EXPECT_EQ(tag.Album(), QStringLiteral("Disc"));
    EXPECT_EQ(tag.TrackNumber, 7);
    EXPECT_EQ(tag.Year(), QStringLiteral("2011"));
    EXPECT_EQ(tag.GenreIndex, 13u);  // "Pop" through the genre step
    EXPECT_EQ(tag.Duration, 4u);
    EXPECT_GT(tag.Bitrate, 0u);
}

TEST(FacadeFormats, M4aWithoutAMovieAtomWithinTheWalkIsNotDecodedForItsLength)
{
    // A real M4A behind empty atoms: within the walk's bounds our reader finds its movie header;
    // behind more of them the file is one it cannot read, and the decoder (whose own walk over
    // millions of such atoms runs for seconds) is not asked for the length either.
    const QString m4a = ffmpegTone(QStringLiteral("behind-atoms.m4a"), 4,
                                   {QStringLiteral("-c:a"), QStringLiteral("aac"),
                                    QStringLiteral("-movflags"), QStringLiteral("+faststart")});
    const QByteArray song = readFile(m4a);
    const QByteArray freeAtom("\0\0\0\x08"
                              "free",
                              8);
    const struct {
        const char* name;
        int atoms;
        uint32_t duration;
    } cases[] = {{"within the walk", 500, 4}, {"beyond the walk", 2000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMP3Tag tag;
        tag.LoadFromFile(
            writeFile(QStringLiteral("atoms-%1.m4a").arg(c.atoms), freeAtom.repeated(c.atoms) + song));
        EXPECT_EQ(tag.Duration, c.duration);
    }
}

TEST(FacadeFormats, AacWithId3v2AndAc3InAnAacFile)
{
    const QString adts = ffmpegTone(QStringLiteral("facade.aac"), 3,
                                    QStringList {QStringLiteral("-c:a"), QStringLiteral("aac"),
                                                 QStringLiteral("-write_id3v2"), QStringLiteral("1")}
                                        + Meta({"title=Tagged", "artist=Band"}));
    TMP3Tag tag;
    tag.LoadFromFile(adts);
    ASSERT_TRUE(tag.Valid);
    EXPECT_EQ(tag.Title(), QStringLiteral("Tagged"));
    EXPECT_TRUE(tag.HasID3v2);
    EXPECT_NEAR(double(tag.Duration), 3.0, 1.0);

    const QString ac3Source = ffmpegTone(
        QStringLiteral("facade-src.ac3"), 3,
        {QStringLiteral("-c:a"), QStringLiteral("ac3"), QStringLiteral("-b:a"), QStringLiteral("192k")});
    const QString ac3 = privateCopy(ac3Source, QStringLiteral("ac3-inside.aac"));
    TMP3Tag fallback;
    fallback.LoadFromFile(ac3);
    EXPECT_EQ(fallback.Bitrate, 192u);
    EXPECT_EQ(fallback.Duration, 3u);
}

TEST(FacadeFormats, DamagedFilesOfEveryTypeGiveNoUsableRecord)
{
    const QByteArray junk(40000, '\x5A');
    for (const char* name : {"junk.ogg", "junk.wma", "junk.flac"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadWhole(writeFile(QString::fromLatin1(name), junk)), nullptr);
    }
    // An "aac" or "m4a" file the AAC reader could read counts as usable (its length would come
    // from the decoder), but nothing is made up for it.
    for (const char* name : {"junk.m4a", "junk.aac"}) {
        SCOPED_TRACE(name);
        const auto tag = ReadWhole(writeFile(QString::fromLatin1(name), junk));
        ASSERT_NE(tag, nullptr);
        EXPECT_TRUE(tag->Title().isEmpty());
        EXPECT_EQ(tag->Duration, 0u);
    }
}

TEST(FacadeFormats, WavLengthComesFromTheAudioProbe)
{
    const QString path = privateCopy(toneWavFile(3), QStringLiteral("tone.wav"));
    const auto tag = ReadWhole(path);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->NoTag);
    EXPECT_EQ(tag->Duration, 3u);
    EXPECT_EQ(tag->BitrateText(), QString::number(tag->Bitrate));
    EXPECT_NEAR(double(tag->Bitrate), 44100.0 * 4 * 8 / 1024, 5.0);
    TMP3Tag small;
    small.LoadFromFile(writeFile(QStringLiteral("small.wav"), readFile(path).left(19999)));
    EXPECT_FALSE(small.Valid);
}

// The readers whose length or tags come from the platform layer read through the facade's own
// descriptor: a scan opens each file once.
TEST(FacadeFormats, AWavAndAWmaAreOpenedOnceForTheirTagsAndLength)
{
    const QString wma
        = ffmpegTone(QStringLiteral("once.wma"), 3,
                     QStringList {QStringLiteral("-c:a"), QStringLiteral("wmav2")} + Meta({"title=Once"}));
    const struct {
        QString path;
        const char* title;
    } cases[] = {{privateCopy(toneWavFile(3), QStringLiteral("once.wav")), ""}, {wma, "Once"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_FALSE(c.path.isEmpty());
        TMP3Tag tag;
        EXPECT_EQ(OpensDuring(c.path, [&] { tag.LoadFromFile(c.path); }), 1);
        EXPECT_TRUE(tag.Valid);
        EXPECT_EQ(tag.Duration, 3u);
        EXPECT_EQ(tag.Title(), QString::fromLatin1(c.title));
        EXPECT_GT(tag.Bitrate, 0u);
    }
}

// A folder scan reads its WMA files ahead on the reading thread; the record of each file then
// comes from that read without the file being opened again, and holds every field a read of the
// file on its own gives (real files of the corpus, and one with every text, a rating and a track).
TEST(FacadeFormats, AWmaReadAheadSparesTheSecondOpenAndGivesEveryField)
{
    QStringList paths;
    for (const char* name : {"silence-1.wma", "silence-2.wma", "silence-3.wma", "issue_29.wma"}) {
        const QString corpus = corpusFile(QString::fromLatin1(name));
        ZV_REQUIRE_CORPUS(!corpus.isEmpty());
        paths.append(privateCopy(corpus, QStringLiteral("ahead-") + QString::fromLatin1(name)));
    }
    const QString full = ffmpegTone(
        QStringLiteral("ahead-full.wma"), 3,
        QStringList {QStringLiteral("-c:a"), QStringLiteral("wmav2")}
            + Meta({"title=Tone", "artist=Player", "album=Record", "genre=Jazz", "comment=Note", "track=7"}));
    auto editor = wmf::WMCreateEditor();
    ASSERT_TRUE(editor->Open(full));
    ASSERT_TRUE(editor->AddAttribute(0, QStringLiteral("WM/SharedUserRating"), wmf::AttributeType::Dword,
                                     QByteArray("\x4b\0\0\0", 4)));  // 75: four stars
    ASSERT_TRUE(editor->AddAttribute(0, QStringLiteral("WM/Year"), wmf::AttributeType::String,
                                     wmf::TextValue(QStringLiteral("2001"))));
    ASSERT_TRUE(editor->Flush());
    paths.append(full);

    QStringList alone;
    for (const QString& path : paths) {
        ASSERT_FALSE(path.isEmpty());
        TMP3Tag tag;
        tag.LoadFromFile(path);
        alone.append(Fields(tag));
    }
    ASSERT_TRUE(alone.last().contains(QLatin1String("|Tone|Player|Record|Note|2001|")))
        << alone.last().toStdString();

    QStringList ahead;
    std::vector<int> opens;
    {
        const TWMAReadAhead readAhead(paths);
        for (const QString& path : paths) {
            TMP3Tag tag;
            opens.push_back(OpensDuring(path, [&] { tag.LoadFromFile(path); }));
            ahead.append(Fields(tag));
        }
    }
    EXPECT_EQ(opens, std::vector<int>(paths.size(), 0));
    EXPECT_EQ(ahead, alone);
}
