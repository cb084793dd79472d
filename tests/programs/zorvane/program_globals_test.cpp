// The globals the main program makes on top of the foundation's, run in this process the way
// the program's start runs them.

#include "foundation/process/environment.h"
#include "foundation/text/log.h"
#include "library/model/ratings_store.h"
#include "online/http/http_cache.h"
#include "online/http/http_client.h"
#include "programs/zorvane/program_globals.h"
#include "tests/programs/zorvane/installation.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/log_capture.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

bool initEnvironment(const char* mode)
{
    return InitEnvironment(false, {QCoreApplication::applicationFilePath(), QString::fromLatin1(mode)});
}

// The program folder is only read: an installed one belongs to the system.
TEST(ProgramGlobals, TheStartMakesNoFolderInTheProgramFolder)
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QStringList delivered {QStringLiteral("Keys/Shortcuts"), QStringLiteral("Keys"),
                                 QStringLiteral("Queries")};
    for (const QString& folder : delivered) {
        program.rmdir(folder);  // left by an older start; only when empty
        ASSERT_FALSE(program.exists(folder)) << folder.toStdString();
    }
    ASSERT_TRUE(initEnvironment("/Theater"));
    for (const QString& folder : delivered)
        EXPECT_FALSE(program.exists(folder)) << folder.toStdString();
}

TEST(ProgramGlobals, TheHttpCacheAnswersASecondGetAndEndsWithTheGlobals)
{
    ASSERT_TRUE(initEnvironment("/MiniPlayer"));
    CreateHttpCache();
    ASSERT_TRUE(gHttpCache);
    zv::test::FakeHttpServer server;
    server.serve("/chart", QByteArray("top ten"));
    const QString url = server.localUrl("/chart");

    int status = 0;
    EXPECT_EQ(TkxHTTP::DoGet(url, true, false, false, 0, false, QString(), &status), "top ten");
    EXPECT_EQ(status, 200);
    // The cache gives the reply back with its lines ended by CR LF.
    EXPECT_EQ(TkxHTTP::DoGet(url, true, false, false, 0, false, QString(), &status), "top ten\r\n");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(server.requestCount(), 1) << "the second GET is answered from the cache";
    // A cache-only lookup finds the stored reply too, in the program's cache folder.
    EXPECT_EQ(TkxHTTP::DoGet(url, false, true, false, 0, false, QString(), nullptr), "top ten\r\n");
    EXPECT_EQ(QFileInfo(gHttpCache->GetFileName(url)).absolutePath(), QDir(gHttpCacheDir).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(gHttpCache->GetFileName(url)));

    FreeGlobals();
    EXPECT_FALSE(gHttpCache);
}

TEST(ProgramGlobals, ThePictureStoreIsPointedAtTheImagesFolderWithTheHttpCache)
{
    ASSERT_TRUE(initEnvironment("/MiniPlayer"));
    // Gone since the folders were made: the store creates it again when it is pointed there.
    ASSERT_TRUE(QDir(gImagesDir).removeRecursively());
    InitProgramGlobals();
    EXPECT_TRUE(QFileInfo(gImagesDir).isDir());
    EXPECT_TRUE(gHttpCache);
    FreeGlobals();
}

TEST(ProgramGlobals, RatingsThatCannotBeLoadedAreLoggedAndTheStartGoesOn)
{
    ASSERT_TRUE(installForTest());
    ASSERT_TRUE(initEnvironment("/Theater"));
    // A folder where the file should be: the server cannot read it, nor write it back at the end.
    ASSERT_TRUE(QDir().mkpath(gRatingsFile));
    zv::test::LogCapture log;
    LoadTheaterRatings();
    EXPECT_EQ(log.takeLines(),
              (QStringList {QStringLiteral("Creating Ratings"), QStringLiteral("Loading Ratings Begin"),
                            QStringLiteral("Warning: Exception while loading ratings")}));
    EXPECT_NE(gRatings, nullptr) << "the theater runs on with an empty store";
    FreeGlobals();
    EXPECT_EQ(gRatings, nullptr);
}

// A ratings file that is not well-formed would leave the run without a store: every rating
// refused, every save failing. It is kept aside, said in the log, and the run's ratings are saved
// to a fresh file.
TEST(ProgramGlobals, DamagedRatingsAreMovedAsideAndAFreshStoreKeepsTheRunsRatings)
{
    ASSERT_TRUE(installForTest());
    ASSERT_TRUE(initEnvironment("/Theater"));
    const QByteArray damaged("<XML><Ratings><Artist Name=\"Band\"");
    {
        QFile file(gRatingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    const QString aside
        = gRatingsFile + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
    QFile::remove(aside);
    zv::test::LogCapture log;
    LoadTheaterRatings();
    const QStringList lines = log.takeLines();
    EXPECT_TRUE(
        lines.contains(QStringLiteral("Warning: The ratings file %1 was damaged: it was moved to %2 and a "
                                      "new, empty one was made")
                           .arg(gRatingsFile, aside)))
        << lines.join(QLatin1Char('\n')).toStdString();
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    ASSERT_NE(gRatings, nullptr);
    EXPECT_NO_THROW(
        gRatings->SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 3, QStringLiteral("Intro"), 1));

    FreeGlobals();
    for (const QString& line : log.takeLines())
        EXPECT_FALSE(line.contains(QStringLiteral("saving the ratings failed"))) << line.toStdString();
    QFile saved(gRatingsFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Intro"));
    QFile::remove(aside);
}

}  // namespace
