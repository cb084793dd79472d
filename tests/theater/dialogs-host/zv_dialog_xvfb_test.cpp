// A new user's first minutes, on an X server of its own: zv-dialog's first run in a fresh home
// is clicked through the wizard to "Done"; in the library manager the music folder (three
// generated albums) is typed into the path box, "Set Path", "Add". While the slowed scan runs
// and after it, the pictures the server shows are the dialog's own, the status texts are what
// the scan did, and the library folder's row is bold and drawn in the library colour. After
// "Close" the settings hold the folder and the album cache its three albums. The pictures stay
// in the build folder (dialogs-pictures/) for a person to look at; a person repeats the run
// with the same command.

#include "drawing/colors.h"
#include "foundation/files/wide_paths.h"
#include "platform/vcl/graphics.h"

#include "tests/support/build_paths.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>

#include <functional>
#include <optional>
#include <vector>

namespace {

// How long the tool may take for one answer.
constexpr int kAnswerMs = 60000;
// How often the state is asked for while waiting for the scan to reach a stage.
constexpr int kStateTries = 600;

// The running tool: commands go to its standard input, and every line it prints is kept.
class DialogRun {
public:
    DialogRun(const QString& display, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(zv::test::programPath("zv-dialog"), arguments);
    }
    ~DialogRun()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished();
    }

    // The first line from `from` on that starts with the prefix (waiting for more output);
    // nothing when the tool ends or falls silent first.
    std::optional<QString> waitFor(const QString& prefix, std::size_t from = 0)
    {
        for (;;) {
            for (std::size_t i = from; i < lines_.size(); ++i) {
                if (lines_[i].startsWith(prefix))
                    return lines_[i];
            }
            from = lines_.size();
            if (!readMore())
                return std::nullopt;
        }
    }
    std::optional<QString> ask(const QString& command, const QString& answer)
    {
        const std::size_t from = lines_.size();
        process_.write((command + QLatin1Char('\n')).toUtf8());
        return waitFor(answer, from);
    }
    // The library manager's scan group caption and counts line.
    std::pair<QString, QString> state()
    {
        const std::size_t from = lines_.size();
        if (!ask(QStringLiteral("state"), QStringLiteral("state end")))
            return {};
        std::pair<QString, QString> result;
        for (std::size_t i = from; i < lines_.size(); ++i) {
            if (lines_[i].startsWith(QLatin1String("group")))
                result.first = lines_[i].mid(6);
            else if (lines_[i].startsWith(QLatin1String("status")))
                result.second = lines_[i].mid(7);
        }
        return result;
    }
    // Asks for the state until it satisfies done; false when it never does.
    bool stateUntil(const std::function<bool(const std::pair<QString, QString>&)>& done)
    {
        for (int i = 0; i < kStateTries; ++i) {
            if (done(state()))
                return true;
            if (process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(20);
        }
        return false;
    }
    const std::vector<QString>& lines() const { return lines_; }
    // Waits for the tool's end: its exit code, -1 when it did not end normally.
    int finish()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kAnswerMs) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        while (process_.canReadLine())
            lines_.push_back(QString::fromUtf8(process_.readLine()).trimmed());
        return process_.exitCode();
    }

private:
    bool readMore()
    {
        while (!process_.canReadLine()) {
            if (process_.state() == QProcess::NotRunning || !process_.waitForReadyRead(kAnswerMs))
                return process_.canReadLine();
        }
        while (process_.canReadLine())
            lines_.push_back(QString::fromUtf8(process_.readLine()).trimmed());
        return true;
    }

    QProcess process_;
    std::vector<QString> lines_;
};

// xdotool on the server: the pointer to the screen point (waiting until it is there), then the
// further commands.
bool xdotool(const QString& display, const QStringList& arguments)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(kAnswerMs) && tool.exitCode() == 0;
}

bool click(const QString& display, const QPoint& at)
{
    return xdotool(display,
                   {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// "ready NAME X Y W H": the client area's top-left corner on the screen.
std::optional<QPoint> readyAt(DialogRun& run, const QString& name)
{
    const std::optional<QString> ready = run.waitFor(QStringLiteral("ready ") + name + QLatin1Char(' '));
    if (!ready)
        return std::nullopt;
    const QStringList parts = ready->split(QLatin1Char(' '));
    return QPoint(parts.value(2).toInt(), parts.value(3).toInt());
}

// Both pictures of the shot, checked equal; the one the server shows is answered.
QImage shot(DialogRun& run, const QString& folder, const QString& name)
{
    const std::optional<QString> answer
        = run.ask(QStringLiteral("shot ") + name, QStringLiteral("shot ") + name);
    EXPECT_TRUE(answer.has_value()) << name.toStdString();
    const QImage painted = QImage(QDir(folder).filePath(name + QStringLiteral("-painted.png")))
                               .convertToFormat(QImage::Format_RGB32);
    const QImage shown = QImage(QDir(folder).filePath(name + QStringLiteral("-shown.png")))
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(shown.isNull()) << name.toStdString();
    EXPECT_EQ(shown, painted) << name.toStdString()
                              << ": the X server shows other pixels than the dialog drew";
    return shown;
}

struct Row {
    bool bold = false;
    QString color;
    QRect rect;  // on the screen
};

std::optional<Row> row(DialogRun& run, const QString& path)
{
    const std::optional<QString> answer = run.ask(QStringLiteral("row ") + path, QStringLiteral("row "));
    static const QRegularExpression pattern(
        QStringLiteral(R"(^row bold=(\d) color=(\S+) flags=\d+ rect=(-?\d+),(-?\d+),(\d+),(\d+))"));
    const QRegularExpressionMatch m = pattern.match(answer.value_or(QString()));
    if (!m.hasMatch())
        return std::nullopt;
    return Row {
        m.captured(1) == QLatin1String("1"), m.captured(2),
        QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt())};
}

// Pixels of exactly that colour in the rectangle of the picture.
int pixelsOf(const QImage& picture, const QRect& rect, const QColor& color)
{
    int found = 0;
    const QRect inside = rect.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            found += picture.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    return found;
}

}  // namespace

TEST(ZvDialogOnXvfb, ANewUserAddsAMusicFolderAndWatchesItsScan)
{
    zv::test::Xvfb server(QSize(1024, 768));
    if (server.display().isEmpty())
        GTEST_SKIP() << server.why().toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/bootstrap.sh installs it)";

    const QString root = zv::test::TempEnv::root() + QStringLiteral("/new user");
    QDir(root).removeRecursively();
    const QString music = root + QStringLiteral("/music");
    for (int album = 1; album <= 3; ++album) {
        const QString folder = QStringLiteral("%1/Artist %2/Album %2").arg(music).arg(album);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int track = 1; track <= 4; ++track) {
            QFile file(QStringLiteral("%1/0%2 - Song %2.wav").arg(folder).arg(track));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(zv::test::toneWav(44100));
        }
    }
    const QString shots = zv::test::buildPath("dialogs-pictures");
    QDir(shots).removeRecursively();
    // Twelve files at 20 ms each would end between two looks of the status timer: slower, so
    // that the running scan is seen.
    DialogRun run(server.display(),
                  {QStringLiteral("--home"), root + QStringLiteral("/home"), QStringLiteral("--slow-scan"),
                   QStringLiteral("150"), QStringLiteral("--shots"), shots, QStringLiteral("first-run")});

    // The wizard: "Next >>" through its pages, then "Done".
    const std::optional<QPoint> wizard = readyAt(run, QStringLiteral("wizard"));
    ASSERT_TRUE(wizard.has_value()) << "the wizard was never shown";
    shot(run, shots, QStringLiteral("1-welcome"));
    for (int page = 1; page <= 5; ++page)
        ASSERT_TRUE(click(server.display(), *wizard + QPoint(312, 219)));
    shot(run, shots, QStringLiteral("2-congratulations"));
    ASSERT_TRUE(click(server.display(), *wizard + QPoint(402, 219)));

    // The library manager: the folder typed into the path box, "Set Path", "Add".
    const std::optional<QPoint> manager = readyAt(run, QStringLiteral("library-manager"));
    ASSERT_TRUE(manager.has_value()) << "the wizard did not lead to the library manager";
    ASSERT_TRUE(click(server.display(), *manager + QPoint(108, 309)));
    ASSERT_TRUE(xdotool(server.display(),
                        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), music}));
    ASSERT_TRUE(click(server.display(), *manager + QPoint(250, 309)));
    ASSERT_TRUE(click(server.display(), *manager + QPoint(349, 243)));

    static const QRegularExpression counts(
        QStringLiteral(R"(^Albums added: \d removed: 0 updated: 0 same: 0$)"));
    std::pair<QString, QString> seen;
    ASSERT_TRUE(run.stateUntil([&](const auto& state) {
        seen = state;
        return state.first.startsWith(QLatin1String("Scanning '"));
    })) << "the scan was never shown";
    EXPECT_EQ(seen.first, QStringLiteral("Scanning '%1'").arg(ShortenPathForDisplay(music)));
    EXPECT_TRUE(counts.match(seen.second).hasMatch()) << seen.second.toStdString();
    shot(run, shots, QStringLiteral("3-scanning"));

    const QString done = QStringLiteral("Albums added: 3 removed: 0 updated: 0 same: 0");
    ASSERT_TRUE(run.stateUntil([&](const auto& state) {
        seen = state;
        return state.first.isEmpty() && state.second == done;
    })) << "the scan did not end with three albums added: "
        << seen.second.toStdString();

    // The folder's row, unselected once an album folder below it is chosen: bold, in the
    // library colour, and the server shows that colour there.
    const QColor library = vcl::ToQColor(BlendColors(vcl::clBlue, vcl::clNavy, 0.6));
    const std::optional<Row> albumRow = row(run, music + QStringLiteral("/Artist 1"));
    ASSERT_TRUE(albumRow.has_value());
    ASSERT_TRUE(click(server.display(), albumRow->rect.center()));
    const std::optional<Row> folderRow = row(run, music);
    ASSERT_TRUE(folderRow.has_value());
    EXPECT_TRUE(folderRow->bold);
    EXPECT_EQ(folderRow->color, library.name());
    const QImage scanned = shot(run, shots, QStringLiteral("4-scanned"));
    EXPECT_GT(pixelsOf(scanned, folderRow->rect.translated(-*manager), library), 0)
        << "no pixel of the library colour in the folder's row";

    // "Close": the tool then reads back what the dialog left.
    const std::size_t mark = run.lines().size();
    ASSERT_TRUE(click(server.display(), *manager + QPoint(590, 337)));
    ASSERT_EQ(run.finish(), 0);
    QStringList after;
    for (std::size_t i = mark; i < run.lines().size(); ++i) {
        if (run.lines()[i].startsWith(QLatin1String("stored "))
            || run.lines()[i].startsWith(QLatin1String("cached ")))
            after.append(run.lines()[i]);
    }
    EXPECT_EQ(after, (QStringList {QStringLiteral("stored ") + music, QStringLiteral("cached 3 albums")}));
}
