/*
 * Checks what VerifyAlbumFolder does for an album whose folder is gone: it asks through the global
 * message box hook, has the window remove an album the answer gives up, and returns false. The
 * fixture installs a scripted box, so questions are recorded in order and answered from a list by
 * position. The question count is global and shared with AskRemoveMissingAlbumFolder, so it is
 * reset around each test.
 */
#include "theater/views/album_verification.h"

#include "library/model/compilation.h"
#include "library/scan/missing_folder_question.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

class VerifyAlbumFolderTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        gMissingFolderQuestions = TMissingFolderQuestions();
        gLibraryMessageBox = [this](const QString& text, const QString& caption, unsigned) {
            // The text is pushed before the answer is looked up, so question 1 reads answers[0].
            // With no script the answer is No; a script that is not empty needs an entry for each
            // question asked.
            asked.push_back(text);
            captions.push_back(caption);
            return answers.empty() ? library_box::kNo : answers[asked.size() - 1];
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be cleared before the fixture goes.
        gLibraryMessageBox = nullptr;
        gMissingFolderQuestions = TMissingFolderQuestions();
        ModelTest::TearDown();
    }

    zv::test::RecordingViewHost window;
    std::vector<QString> asked;
    std::vector<QString> captions;
    std::vector<int> answers;
};

TEST_F(VerifyAlbumFolderTest, AsksThreeTimesThenRepeatsTheLastAnswer)
{
    answers = {library_box::kNo, library_box::kNo, library_box::kYes};
    std::vector<std::unique_ptr<TAlbum>> albums;
    for (int i = 0; i < 5; ++i)
        albums.push_back(std::make_unique<TAlbum>(QStringLiteral("/gone/album%1").arg(i)));

    for (const auto& album : albums)
        EXPECT_FALSE(VerifyAlbumFolder(album.get(), window));

    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("/gone/album0")));
    EXPECT_EQ(captions[0], QStringLiteral("Folder not found"));
    // The third answer (Yes) removed the third album and stands for the fourth and fifth.
    EXPECT_EQ(window.removedAlbums,
              (std::vector<TAlbum*> {albums[2].get(), albums[3].get(), albums[4].get()}));
}

TEST_F(VerifyAlbumFolderTest, TheCountIsSharedWithTheLibrarysOwnCheck)
{
    // The scanner's two questions use up two of the three, so the view asks the third. Its No then
    // stands for the last album: four missing folders, three questions, nothing removed.
    answers = {library_box::kNo, library_box::kNo, library_box::kNo};
    AskRemoveMissingAlbumFolder(QStringLiteral("/gone/scanner1"));
    AskRemoveMissingAlbumFolder(QStringLiteral("/gone/scanner2"));
    TAlbum album(QStringLiteral("/gone/view"));
    EXPECT_FALSE(VerifyAlbumFolder(&album, window));
    TAlbum later(QStringLiteral("/gone/later"));
    EXPECT_FALSE(VerifyAlbumFolder(&later, window));
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_TRUE(window.removedAlbums.empty());
}

TEST_F(VerifyAlbumFolderTest, PresentFoldersCompilationsAndNothingPassUnasked)
{
    QTemporaryDir folder;
    TAlbum present(folder.path());
    TCompilation playlist(QStringLiteral("list"), QStringLiteral("/gone/list.m3u"));
    // Neither path of the playlist exists, yet a compilation passes without a question.
    playlist.Folder = QStringLiteral("/gone/folder");
    EXPECT_TRUE(VerifyAlbumFolder(&present, window));
    EXPECT_TRUE(VerifyAlbumFolder(&playlist, window));
    EXPECT_TRUE(VerifyAlbumFolder(nullptr, window));
    EXPECT_TRUE(asked.empty());
}

}  // namespace
