#include "foundation/process/switch_word.h"

#include "tests/support/temp_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

TEST(SwitchWord, OnlyAFirstSlashWordThatNamesNothingIsDropped)
{
    const QString root = zv::test::TempEnv::root();
    const QString folder = root + QStringLiteral("/Studio");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = root + QStringLiteral("/song.mp3");
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        QStringList arguments;
        QStringList expected;
    };
    const QString studio = QStringLiteral("/Studio");
    const QString album = QStringLiteral("Music/Album");
    const Case cases[] = {
        {{studio, folder, file}, {folder, file}},  // the word goes, the rest moves up
        {{studio}, {}},
        {{QStringLiteral("/studio"), album}, {album}},  // any word, any case
        {{folder, file}, {folder, file}},  // an existing absolute folder stays
        {{file}, {file}},  // so does a file
        {{album, studio}, {album, studio}},  // only the first argument can be the word
        {{QStringLiteral("*last*")}, {QStringLiteral("*last*")}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutSwitchWord(c.arguments), c.expected)
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
