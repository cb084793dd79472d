// A test that needs the corpus fails in CI when the corpus is missing, and skips elsewhere.
#include "tests/support/corpus.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Points the corpus at a folder that does not exist and sets CI for the test's span.
class CorpusGate : public testing::Test {
protected:
    void SetUp() override
    {
        savedCorpus_ = qgetenv("ZV_CORPUS_DIR");
        savedCi_ = qgetenv("CI");
        qputenv("ZV_CORPUS_DIR", "/nonexistent/corpus");
    }
    void TearDown() override
    {
        restore("ZV_CORPUS_DIR", savedCorpus_);
        restore("CI", savedCi_);
    }
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    QByteArray savedCorpus_;
    QByteArray savedCi_;
};

void needsCorpus()
{
    ZV_REQUIRE_CORPUS(!zv::test::corpusFile(QStringLiteral("silence-1.wma")).isEmpty());
}

TEST_F(CorpusGate, MissingCorpusFailsInCi)
{
    for (const char* ci : {"true", "1", "TRUE"}) {
        SCOPED_TRACE(ci);
        qputenv("CI", ci);
        EXPECT_FATAL_FAILURE(needsCorpus(), "the corpus is missing");
    }
}

TEST_F(CorpusGate, MissingCorpusIsNotRequiredOutsideCi)
{
    for (const char* ci : {"", "false", "0"}) {
        SCOPED_TRACE(ci);
        qputenv("CI", ci);
        EXPECT_FALSE(zv::test::inCi());
    }
    qunsetenv("CI");
    EXPECT_FALSE(zv::test::inCi());
}

TEST_F(CorpusGate, FilesAreFoundInTheNamedFolder)
{
    EXPECT_EQ(zv::test::corpusFolder(), QStringLiteral("/nonexistent/corpus/mutagen"));
    EXPECT_EQ(zv::test::corpusFile(QStringLiteral("silence-1.wma")), QString());
}

}  // namespace
