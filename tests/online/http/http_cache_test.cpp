/*
 * Checks a disk cache that keeps one text reply per URL in a file named by the URL's checksum.
 * Storing writes a header with version, time and URL before the text; reading checks that header
 * and hands out the text if it belongs to the URL and is within its age. Some rejected files are
 * deleted during the read and others stay, so the tests look at the file as well as at the result.
 * The fixture gives each test a folder of its own and a clock it can move.
 */
#include "online/http/http_cache.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

const QString kUrl = QStringLiteral("http://www.example.org/search?q=abba");
// Month, hour, minute and second have one digit, so the zeros that pad them in the stored header
// are put to the test.
const QDateTime kStored(QDate(2026, 3, 14), QTime(9, 5, 7));

class HttpCacheTest : public testing::Test {
protected:
    // The random part of the path keeps tests apart and means that neither the folder nor its
    // parents exist beforehand. The clock reads now_ at each call, so assigning to it ages what is
    // already stored.
    HttpCacheTest()
        : folder_(zv::test::TempEnv::root() + QStringLiteral("/hpc-")
                  + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("/Cache/HTTP")),
          cache_(folder_)
    {
        cache_.SetClock([this] { return now_; });
    }

    // Writes past the cache's own Put, to plant files that Put would not produce.
    void write(const QString& url, const QByteArray& bytes)
    {
        QFile file(cache_.GetFileName(url));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Has to stay above cache_, which is built from it.
    QString folder_;
    TkxHTTPCache cache_;
    QDateTime now_ = kStored;
};

TEST_F(HttpCacheTest, FolderIsCreatedWithItsParents)
{
    EXPECT_TRUE(QDir(folder_).exists());
}

TEST_F(HttpCacheTest, FileIsNamedByTheUrlsCrc)
{
    // The register form of "abc" is 3395655888.
    EXPECT_EQ(cache_.GetFileName(QStringLiteral("abc")), folder_ + QStringLiteral("/3395655888.hpc"));
    // An empty URL has no file name at all, not the name of an empty checksum.
    EXPECT_TRUE(cache_.GetFileName({}).isEmpty());
}

TEST_F(HttpCacheTest, FileHasTheDocumentedBytes)
{
    ASSERT_TRUE(cache_.Put(kUrl, "line one\nline two"));
    // The literals are split after \x1E because a hex escape takes in all hex digits that follow;
    // joined to "03" it would be another character. The text's missing last line end is added by
    // the cache.
    const QByteArray expected = "1.0\x1E"
                                "03/14/2026 09:05:07\x1E"
        + kUrl.toUtf8() + "\x1E\r\nline one\nline two\r\n";
    EXPECT_EQ(zv::test::readFile(cache_.GetFileName(kUrl)), expected);
}

TEST_F(HttpCacheTest, ReplyComesBackWithCrLfLineEnds)
{
    ASSERT_TRUE(cache_.Put(kUrl, "line one\nline two"));
    // The text does not return byte for byte: line feeds become CR LF, and one is added at the
    // end.
    EXPECT_EQ(cache_.Get(kUrl, 0), "line one\r\nline two\r\n");
}

struct AgeCase {
    const char* name;
    qint64 ageSeconds;  // negative: stored in the future
    // Zero selects the cache's default age, which the cases below place at seven days.
    int maxAgeDays;
    bool found;
};

class HttpCacheAgeTest : public HttpCacheTest, public testing::WithParamInterface<AgeCase> {};

TEST_P(HttpCacheAgeTest, ReplyIsKeptForItsAge)
{
    ASSERT_TRUE(cache_.Put(kUrl, "reply"));
    // The clock moves after the Put, so the time in the file stays fixed and its age changes.
    now_ = kStored.addSecs(GetParam().ageSeconds);
    EXPECT_EQ(cache_.Get(kUrl, GetParam().maxAgeDays).isEmpty(), !GetParam().found);
    // A reply past its age is removed by the read that finds it, not just passed over.
    EXPECT_EQ(QFile::exists(cache_.GetFileName(kUrl)), GetParam().found);
}

constexpr qint64 kDay = 86400;
// Age counts in both directions: a reply six days in the future is used, one more than seven days
// ahead is dropped. A limit given by the caller replaces the default, so one day and a second
// fails under a limit of one day, and twenty days pass under thirty.
INSTANTIATE_TEST_SUITE_P(Cases, HttpCacheAgeTest,
                         testing::Values(AgeCase {"SixDays23Hours", 6 * kDay + 23 * 3600, 0, true},
                                         AgeCase {"SevenDaysOneMinute", 7 * kDay + 60, 0, false},
                                         AgeCase {"FutureWithinTheAge", -(6 * kDay), 0, true},
                                         AgeCase {"FutureBeyondTheAge", -(7 * kDay + 60), 0, false},
                                         AgeCase {"OwnLimitOfOneDay", kDay + 1, 1, false},
                                         AgeCase {"LongerOwnLimit", 20 * kDay, 30, true}),
                         [](const testing::TestParamInfo<AgeCase>& param) { return param.param.name; });

TEST_F(HttpCacheTest, AnotherUrlWithTheSameCrcIsDeleted)
{
    // The file of the URL carries another URL in its header, as a CRC collision leaves it.
    write(kUrl,
          "1.0\x1E"
          "03/14/2026 09:05:07\x1Ehttp://other.example.org/\x1E\r\nother\r\n");
    // The URL in the header is compared with the one asked for, so a shared checksum cannot return
    // the reply of another page.
    EXPECT_TRUE(cache_.Get(kUrl, 0).isEmpty());
    EXPECT_FALSE(QFile::exists(cache_.GetFileName(kUrl)));
}

struct BadFileCase {
    const char* name;
    QByteArray bytes;
    // Whether the file is still on disk after the read; the text is refused in each case.
    bool kept;
};

class HttpCacheBadFileTest : public HttpCacheTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(HttpCacheBadFileTest, FileIsNotUsed)
{
    QByteArray bytes = GetParam().bytes;
    // The URL is filled in here, so the case bytes can be written without it and a refusal is not
    // caused by a foreign URL.
    bytes.replace("URL", kUrl.toUtf8());
    write(kUrl, bytes);
    EXPECT_TRUE(cache_.Get(kUrl, 0).isEmpty());
    EXPECT_EQ(QFile::exists(cache_.GetFileName(kUrl)), GetParam().kept);
}

// Files whose header is too short or incomplete are left alone. A complete header with another
// version, or with a time of 18 characters instead of 19, gets its file deleted.
INSTANTIATE_TEST_SUITE_P(Cases, HttpCacheBadFileTest,
                         testing::Values(BadFileCase {"ShortFirstLine",
                                                      "1.0\x1E"
                                                      "x\x1E\r\nreply\r\n",
                                                      true},
                                         BadFileCase {"OneLine",
                                                      "1.0\x1E"
                                                      "03/14/2026 09:05:07\x1EURL\x1E",
                                                      true},
                                         BadFileCase {"TwoParts",
                                                      "1.0\x1E\x1E"
                                                      "03/14/2026 09:05:07\x1E\r\nreply\r\n",
                                                      true},
                                         BadFileCase {"OtherVersion",
                                                      "2.0\x1E"
                                                      "03/14/2026 09:05:07\x1EURL\x1E\r\nreply\r\n",
                                                      false},
                                         BadFileCase {"TimeOfAnotherLength",
                                                      "1.0\x1E"
                                                      "3/14/2026 09:05:07\x1EURL\x1E\r\nreply\r\n",
                                                      false},
                                         BadFileCase {"Empty", "", true}),
                         [](const testing::TestParamInfo<BadFileCase>& param) { return param.param.name; });

TEST_F(HttpCacheTest, EmptyTextIsNotStored)
{
    // Nothing to store counts as a failure and leaves no file, since an empty result from Get
    // already means "not found".
    EXPECT_FALSE(cache_.Put(kUrl, {}));
    EXPECT_FALSE(QFile::exists(cache_.GetFileName(kUrl)));
}

TEST_F(HttpCacheTest, LaterPutReplacesTheReply)
{
    ASSERT_TRUE(cache_.Put(kUrl, "first"));
    ASSERT_TRUE(cache_.Put(kUrl, "second"));
    // The second Put overwrites the file; nothing of the first text is left in front.
    EXPECT_EQ(cache_.Get(kUrl, 0), "second\r\n");
}

}  // namespace
