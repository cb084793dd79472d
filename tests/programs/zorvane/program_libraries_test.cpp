// The main program links none of the libraries that only playing, a tempo change or a
// fingerprint needs: they are opened when first used, so that a start does not load them
// before its first window.

#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace {

TEST(ProgramLibraries, LinksNoSoundDeviceTempoOrFingerprintLibrary)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {zv::test::programPath("Zorvane")});
    ASSERT_TRUE(ldd.waitForFinished(60000));
    const QString listed = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // ldd itself worked: the program's own Qt is listed.
    ASSERT_TRUE(listed.contains(QStringLiteral("libQt6Core"))) << listed.toStdString();
    const QRegularExpression deferred(
        QStringLiteral(R"(^\s*(lib(portaudio|asound|jack|SoundTouch\w*|ofa|fftw3\w*)\.so\S*))"),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = deferred.globalMatch(listed); it.hasNext();)
        found << it.next().captured(1);
    EXPECT_EQ(found.join(QLatin1Char(' ')).toStdString(), "");
}

}  // namespace
