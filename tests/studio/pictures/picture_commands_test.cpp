// The picture commands: cover names from the album's tags, renames that never replace a file,
// conversion to a free JPEG name, and the editor.

#include "studio/pictures/picture_commands.h"

#include "foundation/process/cover_templates.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "studio/pictures/folder_image_pane.h"
#include "tests/studio/pictures/fake_picture_host.h"
#include "tests/studio/pictures/picture_files.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A tagged FLAC song "song.flac" in the folder.
bool taggedSong(const QString& folder, const QString& artist, const QString& album)
{
    // The tone is made elsewhere and then moved into the folder. An empty path means that making
    // it failed; QFile::rename also refuses to replace a file, so false covers both.
    const QString made = zv::test::flacTone(QStringLiteral("song.flac"), 1,
                                            {QStringLiteral("-T"), QStringLiteral("ARTIST=") + artist,
                                             QStringLiteral("-T"), QStringLiteral("ALBUM=") + album});
    return !made.isEmpty() && QFile::rename(made, folder + QStringLiteral("/song.flac"));
}

// Puts real commands on a real pane over a folder that holds one tagged song. The tags read "The
// Artist" and "The Album" while the fake host's picks are "Artist" and "Album", so a name shows
// which of the two it was built from.
class PictureCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // %A stands for the artist and %B for the album. Entry 0 is the plain folder name; the
        // four that follow match menu tags 1 to 4, and indexes 0 to 3 of BuildRipFileName.
        SetCoverFileTemplates({QStringLiteral("folder"), QStringLiteral("01Front - %A - %B"),
                               QStringLiteral("02Back - %A - %B"), QStringLiteral("03CD - %A - %B"),
                               QStringLiteral("04Inlet - %A - %B")});
        folder = QFileInfo(zv::test::writeFile(QStringLiteral("album/.keep"), QByteArray())).absolutePath();
        // A failure here ends SetUp, and GoogleTest then skips the test body, which would be
        // meaningless without the tags.
        ASSERT_TRUE(taggedSong(folder, QStringLiteral("The Artist"), QStringLiteral("The Album")));
        host.folder = folder;
        form = std::make_unique<vcl::TForm>(nullptr);
        pane = new TFolderImagePane(form.get(), host);
        pane->SetParent(form.get());
        pane->SetBounds(0, 0, 300, 248);
        commands = new TPictureCommands(*pane, host);
        // Records the path instead of starting an editor.
        commands->OpenPicture = [this](const QString& path) { opened << path; };
    }
    // The templates are set outside the fixture and would outlive it, so they are cleared for the
    // tests that follow.
    void TearDown() override { SetCoverFileTemplates({}); }

    QString writePicture(const QString& name, const char* format, QSize size = {16, 12})
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = folder + u'/' + name;
        EXPECT_TRUE(savePictureFile(picture, path, format));
        return path;
    }
    QStringList pictureFiles() const
    {
        // Sorted by name, so two listings can be compared directly to prove that no picture came
        // or went. The song, .keep and bitmaps are not covered.
        return QDir(folder).entryList(
            {QStringLiteral("*.jpg"), QStringLiteral("*.gif"), QStringLiteral("*.png")}, QDir::Files,
            QDir::Name);
    }

    QString folder;
    TFakePictureHost host;
    std::unique_ptr<vcl::TForm> form;
    TFolderImagePane* pane = nullptr;
    TPictureCommands* commands = nullptr;
    QStringList opened;
};

TEST_F(PictureCommandsTest, BuildRipFileNameNamesAfterTheTagsAndNeverAnExistingFile)
{
    // Front and back are taken beforehand, CD and inlet are free: the rows below need both kinds.
    writePicture(QStringLiteral("01Front - The Artist - The Album.jpg"), "JPEG");
    writePicture(QStringLiteral("02Back - The Artist - The Album.jpg"), "JPEG");
    struct Case {
        const char* address;
        int index;
        bool overwrite;
        const char* name;
    };
    // The ending comes from the address with any query cut off, so cover.png?size=500 gives .png,
    // and an ending that is no picture's gives .jpg. A taken name gets a counter, (1) first,
    // unless overwriting is asked for.
    const Case cases[] = {
        {"http://covers.example/big/cover.png?size=500", 2, false, "03CD - The Artist - The Album.png"},
        {"/somewhere/scan.gif", 3, false, "04Inlet - The Artist - The Album.gif"},
        {"http://covers.example/front.jpg", 0, false, "01Front - The Artist - The Album(1).jpg"},
        {"http://covers.example/front.jpg", 0, true, "01Front - The Artist - The Album.jpg"},
        {"http://covers.example/page.html", 2, false, "03CD - The Artist - The Album.jpg"},
        // The page's name becomes a picture's before the free name is chosen.
        {"http://covers.example/page.html", 1, false, "02Back - The Artist - The Album(1).jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(BuildRipFileName(host, *pane, QString::fromUtf8(c.address), c.index, c.overwrite),
                  folder + u'/' + QString::fromUtf8(c.name));
    }
}

TEST_F(PictureCommandsTest, BuildRipFileNameFindsTheAudioFileBelowAndNothingWithoutOne)
{
    const QString below
        = QFileInfo(zv::test::writeFile(QStringLiteral("deep/cd1/.keep"), QByteArray())).absolutePath();
    ASSERT_TRUE(taggedSong(below, QStringLiteral("Deep"), QStringLiteral("Down")));
    // The selected folder is the parent, "deep", whose only song lies one level down in cd1. The
    // tags come from below, but the picture's name belongs to the selected folder.
    host.treeFolder = QFileInfo(below).absolutePath();
    EXPECT_EQ(BuildRipFileName(host, *pane, QStringLiteral("x.jpg"), 0, false),
              host.treeFolder + QStringLiteral("/01Front - Deep - Down.jpg"));

    // Without an audio file there are no tags to name after, so the result is empty rather than a
    // name with gaps.
    host.treeFolder = QFileInfo(zv::test::writeFile(QStringLiteral("scans/a.jpg"), "x")).absolutePath();
    EXPECT_EQ(BuildRipFileName(host, *pane, QStringLiteral("x.jpg"), 0, false), QString()) << "pictures only";
}

TEST_F(PictureCommandsTest, ANameThatIsTheSelectedEntryShowsItAgain)
{
    // Lower case on purpose: the selected entry has to match the built "03CD - The Artist - The
    // Album.jpg" regardless of case.
    writePicture(QStringLiteral("03cd - the artist - the album.jpg"), "JPEG");
    pane->UpdateFolderImage(folder);
    const int asked = int(host.rowsAsked.size());
    // Overwriting is on so that the name stays without a counter even where the file system
    // ignores case. Showing the entry again is visible as one more question to the host.
    BuildRipFileName(host, *pane, QStringLiteral("x.jpg"), 2, true);
    EXPECT_EQ(int(host.rowsAsked.size()), asked + 1);
    // Index 1 builds the back cover's name, which is not the selected entry, so the host must not
    // be asked again.
    BuildRipFileName(host, *pane, QStringLiteral("x.jpg"), 1, true);
    EXPECT_EQ(int(host.rowsAsked.size()), asked + 1);
}

TEST_F(PictureCommandsTest, RenameAsFrontBackCdOrInletMovesTheShownPicture)
{
    const QString names[] = {QStringLiteral("01Front - The Artist - The Album.jpg"),
                             QStringLiteral("02Back - The Artist - The Album.jpg"),
                             QStringLiteral("03CD - The Artist - The Album.jpg"),
                             QStringLiteral("04Inlet - The Artist - The Album.jpg")};
    for (int tag = 1; tag <= 4; ++tag) {
        SCOPED_TRACE(tag);
        // Written anew each round, because the rename before has moved it away. The renamed covers
        // stay in the folder, so the scan is selected by name and not by position.
        const QString scan = writePicture(QStringLiteral("scan.jpg"), "JPEG");
        const QByteArray bytes = zv::test::readFile(scan);
        pane->UpdateFolderImage(folder);
        pane->cbImages->SetItemIndex(pane->cbImages->Items().indexOf(QStringLiteral("scan.jpg")));
        ASSERT_EQ(pane->ShownImagePath(), scan);
        // Found by tag and clicked, which also tests that the menu entry reaches the command.
        commands->mnImageRename->Items()->FindByTag(tag)->Click();
        EXPECT_FALSE(QFileInfo::exists(scan));
        // Equal bytes prove a move: saving the JPEG again could change them.
        EXPECT_EQ(zv::test::readFile(folder + u'/' + names[tag - 1]), bytes);
    }
}

TEST_F(PictureCommandsTest, ARenameNeverReplacesAFile)
{
    // The two pictures differ in size, so their bytes differ and a replaced file could not go
    // unnoticed.
    const QString front
        = writePicture(QStringLiteral("01Front - The Artist - The Album.jpg"), "JPEG", {8, 8});
    const QString scan = writePicture(QStringLiteral("scan.jpg"), "JPEG", {16, 12});
    const QByteArray frontBytes = zv::test::readFile(front);
    const QByteArray scanBytes = zv::test::readFile(scan);
    pane->UpdateFolderImage(folder);
    pane->cbImages->SetItemIndex(pane->cbImages->Items().indexOf(QStringLiteral("scan.jpg")));
    // Tag 1 builds exactly the name of the existing front cover. The rename gives up instead of
    // choosing a name with a counter.
    EXPECT_FALSE(commands->mnRInletImageClick(1));
    EXPECT_EQ(zv::test::readFile(front), frontBytes);
    EXPECT_EQ(zv::test::readFile(scan), scanBytes);
}

TEST_F(PictureCommandsTest, RenameNeedsBothPicksAShownPictureAndAName)
{
    const QString scan = writePicture(QStringLiteral("scan.jpg"), "JPEG");
    pane->UpdateFolderImage(folder);
    // With a picture shown, each refusal below has one cause: a missing pick or a tag out of
    // range.
    ASSERT_EQ(pane->ShownImagePath(), scan);
    const QStringList before = pictureFiles();

    host.artistPick.clear();
    EXPECT_FALSE(commands->mnRInletImageClick(1));
    // The artist is back before the album is cleared, so the next refusal is due to the album
    // alone.
    host.artistPick = QStringLiteral("A");
    host.albumPick.clear();
    EXPECT_FALSE(commands->mnRInletImageClick(1));
    host.albumPick = QStringLiteral("B");
    // Valid tags run from 1 to 4. Tag 0 is refused although template 0 exists, and 5 lies beyond
    // the last template.
    EXPECT_FALSE(commands->mnRInletImageClick(0));
    EXPECT_FALSE(commands->mnRInletImageClick(5));
    EXPECT_EQ(pictureFiles(), before);

    // A PNG is listed but not shown: there is no current picture to rename.
    writePicture(QStringLiteral("other.png"), "PNG");
    pane->UpdateFolderImage(folder);
    pane->cbImages->SetItemIndex(pane->cbImages->Items().indexOf(QStringLiteral("other.png")));
    EXPECT_FALSE(commands->mnRInletImageClick(1));
    // The scan was shown earlier, so the command must not fall back on it.
    EXPECT_TRUE(QFileInfo::exists(scan));

    // The last entry is reached by position; it opens the naming options instead of renaming.
    commands->mnImageRename->Items()->Items(commands->mnImageRename->Items()->Count() - 1)->Click();
    EXPECT_EQ(host.namingOptionsShown, 1);
}

TEST_F(PictureCommandsTest, ConvertWritesAJpegUnderAFreeName)
{
    // The GIFs are 24 x 18 and taken.jpg is 16 x 12, so the size read back tells a converted
    // picture from the old one.
    writePicture(QStringLiteral("scan.gif"), "GIF", {24, 18});
    const QString taken = writePicture(QStringLiteral("taken.jpg"), "JPEG");
    writePicture(QStringLiteral("taken.gif"), "GIF", {24, 18});
    const QByteArray takenBytes = zv::test::readFile(taken);

    pane->UpdateFolderImage(folder);
    struct Case {
        const char* picture;
        const char* written;
    };
    // The order matters: the first row creates scan.jpg, which forces the counter on the third.
    const Case cases[]
        = {{"scan.gif", "scan.jpg"}, {"taken.gif", "taken(1).jpg"}, {"scan.gif", "scan(1).jpg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        pane->cbImages->SetItemIndex(pane->cbImages->Items().indexOf(QString::fromUtf8(c.picture)));
        // A GIF is not shown in the pane, so conversion works from the selected entry and not from
        // the shown path. It returns the path it wrote.
        const QString written = commands->btnConvertImageFileClick();
        EXPECT_EQ(written, folder + u'/' + QString::fromUtf8(c.written));
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), QSize(24, 18));
    }
    // The second row wanted this very name, and the file must still be the old one.
    EXPECT_EQ(zv::test::readFile(taken), takenBytes);
}

TEST_F(PictureCommandsTest, APictureThatCannotBeDecodedConvertsToNothing)
{
    // It starts with a GIF signature but holds no picture.
    zv::test::writeFile(QStringLiteral("album/broken.gif"), "GIF89a\x01\x00 broken");
    const QStringList before = pictureFiles();
    EXPECT_EQ(ConvertPictureToJpeg(folder + QStringLiteral("/broken.gif")), QString());
    EXPECT_EQ(ConvertPictureToJpeg(folder + QStringLiteral("/missing.gif")), QString());
    // The listing was taken with broken.gif in place, so equality also means that no empty or
    // partial JPEG was left behind.
    EXPECT_EQ(pictureFiles(), before);
}

TEST_F(PictureCommandsTest, EditOpensTheSelectedPictureFromTheButtonAndADoubleClick)
{
    writePicture(QStringLiteral("scan.jpg"), "JPEG");
    // Nothing has been listed yet, so there is no path to open and the call does nothing.
    commands->btnIrfanviewClick();
    EXPECT_TRUE(opened.isEmpty()) << "nothing selected";
    pane->UpdateFolderImage(folder);
    // One route goes through the button's click event and the other through the pane's double
    // click. The exact list also shows that each opens the picture once.
    pane->btnIrfanview->Click();
    pane->imgSelected2DblClick();
    EXPECT_EQ(opened,
              (QStringList {folder + QStringLiteral("/scan.jpg"), folder + QStringLiteral("/scan.jpg")}));
}

}  // namespace
