/*
 * Runs StudioStartFolders on argument lists against real folders below the test root and checks
 * which root, folder and file it picks. The fixture makes the folders and files first, since many
 * cases turn on what exists on disk. start() passes in the remembered folders and a lookup of
 * special folders, then flattens the result into one string; expect() builds the same layout, so a
 * case compares all three parts at once.
 */
#include "studio/window/studio_command_line.h"

#include "platform/files/file_name_bytes.h"
#include "tests/support/temp_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A small home: a music folder outside the special folders, the documents and the desktop as
// special folders.
class StudioCommandLine : public ::testing::Test {
protected:
    // mkpath accepts a folder that is already there, but mkdir does not: latin_ must not exist yet
    // when a test starts. mkdir also makes a single level, so it needs music_, which the loop
    // makes on the way to album_.
    void SetUp() override
    {
        for (const QString& folder : {album_, docsAlbum_, deskAlbum_})
            ASSERT_TRUE(QDir().mkpath(folder));
        // An empty file will do; the temporary QFile closes it at the end of the statement.
        QFile(song_).open(QIODevice::WriteOnly);
        // A folder and a file whose names are Latin-1, not UTF-8: made by their bytes.
        ASSERT_EQ(::mkdir(EncodeFileNameBytes(latin_).constData(), 0755), 0);
        const int file = ::open(EncodeFileNameBytes(latinSong_).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(file, 0);
        ::close(file);
    }

    // "root|selected|file", or "nothing".
    std::string start(const QStringList& arguments) const
    {
        // Answers with the special folder that is the given folder or holds it. The slash added
        // before the prefix test keeps a sibling such as "Documents2" from counting as inside
        // "Documents".
        const TStudioStartFolders s = StudioStartFolders(arguments, last_, [this](const QString& folder) {
            for (const TStudioSpecialFolder& special :
                 {TStudioSpecialFolder {docs_, false}, TStudioSpecialFolder {desk_, true}}) {
                if (folder == special.Path || folder.startsWith(special.Path + QLatin1Char('/')))
                    return std::optional<TStudioSpecialFolder>(special);
            }
            return std::optional<TStudioSpecialFolder>();
        });
        // When no folder is to be opened the three texts must be empty too; a leftover gives
        // "junk", which no case expects, so the case fails.
        if (!s.OpensFolder)
            return s.Root.isEmpty() && s.Selected.isEmpty() && s.PendingSelectFile.isEmpty() ? "nothing"
                                                                                             : "junk";
        return (s.Root + QLatin1Char('|') + s.Selected + QLatin1Char('|') + s.PendingSelectFile)
            .toStdString();
    }

    // Without a file the text still ends in a bar, as in "root|selected|", so a file that start()
    // reports unasked shows up as a difference.
    std::string expect(const QString& root, const QString& selected, const QString& file = QString()) const
    {
        return (root + QLatin1Char('|') + selected + QLatin1Char('|') + file).toStdString();
    }

    // Members are initialised in the order they are declared and each path builds on earlier ones,
    // so keep this order.
    const QString home_ = zv::test::TempEnv::root() + QStringLiteral("/cmd");
    const QString music_ = home_ + QStringLiteral("/music");
    const QString album_ = music_ + QStringLiteral("/Album");
    const QString song_ = album_ + QStringLiteral("/01 song.mp3");
    const QString docs_ = home_ + QStringLiteral("/Documents");
    const QString docsAlbum_ = docs_ + QStringLiteral("/Rips/Album");
    const QString desk_ = home_ + QStringLiteral("/Desktop");
    const QString deskAlbum_ = desk_ + QStringLiteral("/New");
    // The byte E9 alone is not valid UTF-8. The decoded name must encode back to that same byte,
    // or SetUp would make a folder of another name.
    const QString latin_ = music_ + QStringLiteral("/caf") + DecodeFileNameBytes(QByteArrayLiteral("\xe9"));
    const QString latinSong_
        = latin_ + QStringLiteral("/") + DecodeFileNameBytes(QByteArrayLiteral("\xe9t\xe9.mp3"));
    // The folder comes first, then its root, so "*last*" gives "music_|album_|". Not const,
    // because a test replaces it.
    TStudioLastFolders last_ {album_, music_};
};

TEST_F(StudioCommandLine, ChoosesRootFolderAndFile)
{
    const QString studio = QStringLiteral("/Studio");
    const QString missing = home_ + QStringLiteral("/gone");
    struct Case {
        const char* what;
        QStringList arguments;
        std::string expected;
    };
    // In the special folder cases, section(0, -2) drops the last part of the path:
    // ".../Documents/Rips/Album" is expected below the root ".../Documents/Rips". The desktop
    // differs: for ".../Desktop/New" the desktop itself is both root and selection.
    const Case cases[] = {
        {"a folder is the root", {album_}, expect(album_, album_)},
        {"a folder whose name is not UTF-8", {latin_}, expect(latin_, latin_)},
        {"root, such a folder and a file in it",
         {music_, latin_, latinSong_},
         expect(music_, latin_, latinSong_)},
        {"after the switch word", {studio, album_}, expect(album_, album_)},
        {"with a trailing slash", {album_ + QLatin1Char('/')}, expect(album_, album_)},
        {"root, folder and file", {studio, music_, album_, song_}, expect(music_, album_, song_)},
        {"a third argument that is no file",
         {music_, album_, album_ + QStringLiteral("/missing.mp3")},
         expect(music_, album_)},
        {"no third argument", {music_, album_}, expect(music_, album_)},
        {"a root that does not exist", {missing, album_}, expect(album_, album_)},
        {"a second argument that is no folder", {album_, song_}, expect(album_, album_)},
        {"inside a special folder: below its parent",
         {docsAlbum_},
         expect(docsAlbum_.section(QLatin1Char('/'), 0, -2), docsAlbum_)},
        {"root given, folder inside a special folder",
         {music_, docsAlbum_},
         expect(docsAlbum_.section(QLatin1Char('/'), 0, -2), docsAlbum_)},
        {"root given, folder on the desktop", {music_, deskAlbum_}, expect(desk_, desk_)},
        {"*last*", {QStringLiteral("*last*")}, expect(music_, album_)},
        {"*last* within the argument", {studio, QStringLiteral("x*last*y")}, expect(music_, album_)},
        {"a year", {QStringLiteral("2024")}, "nothing"},
        {"a year after the switch word", {studio, QStringLiteral("2024")}, "nothing"},
        {"a folder that does not exist", {missing}, "nothing"},
        {"a relative folder that does not exist", {QStringLiteral("no such folder")}, "nothing"},
        {"a file is no folder", {song_}, "nothing"},
        {"the switch word alone", {studio}, "nothing"},
        {"one character", {QStringLiteral("/")}, "nothing"},
        {"no arguments", {}, "nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(start(c.arguments), c.expected) << c.what;
}

TEST_F(StudioCommandLine, LastFoldersThatAreGoneOpenNothing)
{
    // Here the folder is gone while its root exists, and the root alone opens nothing; below, the
    // root is gone and the folder takes its place.
    last_ = {home_ + QStringLiteral("/moved away"), music_};
    EXPECT_EQ(start({QStringLiteral("*last*")}), "nothing");
    last_ = {album_, home_ + QStringLiteral("/old root")};
    EXPECT_EQ(start({QStringLiteral("*last*")}), expect(album_, album_)) << "a missing root is no root";
}

}  // namespace
