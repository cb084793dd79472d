// zv-view on an X server of its own, driven as a person would drive it: the song list of 30
// albums made by the benchmark's generator, paged down with the navigation bar's page-down
// arrow, then a rest on a row's stars and a click on one. Every picture the X server shows is
// the picture painted; the page moves by the rows shown less one; the rating preview shows
// before any full redraw; the click reaches the window's rating handler. The pictures stay in
// the build folder (views-pictures/) for a person to look at.

#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/temp_env.h"
#include "tests/support/tool_conversation.h"
#include "tests/support/tool_runner.h"
#include "tests/support/wav_writer.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyleHints>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// How long the tool may take for one answer (it scans 300 files at its start).
constexpr int kAnswerMs = 120000;

struct Elem {
    QRect rect;  // client coordinates, right and bottom edges left out
    qulonglong value = 0;
    qulonglong param = 0;
    int id = 0;
    QString menu;
    bool click = false;
    int repeat = 0;
};

// zv-view on the test's X server, with what a test asks of it beside the conversation.
class Viewer : public zv::test::ToolConversation {
public:
    Viewer(const zv::test::Xvfb& server, const QStringList& arguments)
        : ToolConversation("zv-view", server.display(), arguments, kAnswerMs)
    {}

    std::vector<Elem> elems()
    {
        const std::size_t from = lines().size();
        if (!ask(QStringLiteral("elems"), QStringLiteral("elems end")))
            return {};
        static const QRegularExpression pattern(QStringLiteral(
            R"(^elem (-?\d+),(-?\d+),(-?\d+),(-?\d+) value=0x([0-9a-f]+) param=0x([0-9a-f]+) id=(\S+) menu=(\S+) click=(\d) repeat=(\d+))"));
        std::vector<Elem> result;
        for (std::size_t i = from; i < lines().size(); ++i) {
            const QRegularExpressionMatch m = pattern.match(lines()[i]);
            if (!m.hasMatch())
                continue;
            Elem e;
            e.rect = QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()),
                           QPoint(m.captured(3).toInt() - 1, m.captured(4).toInt() - 1));
            e.value = m.captured(5).toULongLong(nullptr, 16);
            e.param = m.captured(6).toULongLong(nullptr, 16);
            e.id = m.captured(7).toInt();
            e.menu = m.captured(8);
            e.click = m.captured(9) == QLatin1String("1");
            e.repeat = m.captured(10).toInt();
            result.push_back(e);
        }
        return result;
    }
    // The view's state as key=value numbers.
    std::map<QString, int> state()
    {
        std::map<QString, int> values;
        const std::optional<QString> line = ask(QStringLiteral("state"), QStringLiteral("state "));
        if (line) {
            for (const QString& pair : line->mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                values[pair.section(QLatin1Char('='), 0, 0)] = pair.section(QLatin1Char('='), 1).toInt();
        }
        return values;
    }
    // The state once `holds` is true of it, asked again while it is not (the engine's position
    // reports come twice a second); the last state when the tool's answer time passed first.
    std::map<QString, int> stateWhen(const std::function<bool(const std::map<QString, int>&)>& holds)
    {
        QElapsedTimer waited;
        waited.start();
        std::map<QString, int> values = state();
        while (!holds(values) && waited.elapsed() < kAnswerMs && running())
            values = state();
        return values;
    }
    // The first element for which `wanted` holds, asked again while there is none (a hover
    // element shows once the view has taken the pointer's move); none when the tool's answer
    // time passed first.
    std::optional<Elem> elemWhen(const std::function<bool(const Elem&)>& wanted)
    {
        QElapsedTimer waited;
        waited.start();
        do {
            for (const Elem& e : elems())
                if (wanted(e))
                    return e;
        } while (waited.elapsed() < kAnswerMs && running());
        return std::nullopt;
    }
};

// xdotool on the server: the pointer to the screen point (waiting until it is there), then the
// given further commands.
bool pointer(const zv::test::Xvfb& server, const QPoint& at, const QStringList& then = {})
{
    return server.xdotool(QStringList {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                       QString::number(at.x()), QString::number(at.y())}
                          + then);
}

QImage picture(const QString& folder, const QString& name)
{
    return QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB32);
}

// Both pictures of the shot, checked equal; the painted one is answered.
QImage shot(Viewer& viewer, const QString& folder, const QString& name)
{
    const std::optional<QString> answer
        = viewer.ask(QStringLiteral("shot ") + name, QStringLiteral("shot ") + name);
    EXPECT_TRUE(answer.has_value()) << name.toStdString();
    const QImage painted = picture(folder, name + QStringLiteral("-painted.png"));
    const QImage shown = picture(folder, name + QStringLiteral("-shown.png"));
    EXPECT_FALSE(painted.isNull()) << name.toStdString();
    EXPECT_EQ(shown, painted) << name.toStdString() << ": the X server shows other pixels than painted";
    return painted;
}

// Calls of the window from line `from` on, by name.
int countCalls(const Viewer& viewer, std::size_t from, const QString& name)
{
    int count = 0;
    for (std::size_t i = from; i < viewer.lines().size(); ++i)
        count += viewer.lines()[i].startsWith(QStringLiteral("call ") + name) ? 1 : 0;
    return count;
}

TEST(ZvViewOnXvfb, PagingAndRatingASongListShowWhatWasPainted)
{
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed (scripts/bootstrap.sh installs it)");

    const QString root = zv::test::TempEnv::root();
    const QString music = root + QStringLiteral("/music");
    QByteArray output;
    ASSERT_TRUE(
        zv::test::runTool(QStringLiteral("python3"),
                          {zv::test::sourcePath("bench/library/make_library_tree.py"), music,
                           QStringLiteral("--albums"), QStringLiteral("30"), QStringLiteral("--songs"),
                           QStringLiteral("10"), QStringLiteral("--jobs"), QStringLiteral("2")},
                          &output))
        << output.toStdString();
    const QString shots = zv::test::buildPath("views-pictures");
    // Only this run's own pictures go: the other view runs keep theirs there, maybe at this
    // moment, and an old picture must not pass for a new one.
    for (const QString& old : QDir(shots).entryList({QStringLiteral("[1-4]-*.png")}, QDir::Files))
        QFile::remove(QDir(shots).filePath(old));

    Viewer viewer(server,
                  {QStringLiteral("--view"), QStringLiteral("songs"), QStringLiteral("--size"),
                   QStringLiteral("640x480"), QStringLiteral("--home"), root + QStringLiteral("/home"),
                   QStringLiteral("--shots"), shots, music});
    const std::optional<QString> ready = viewer.waitFor(QStringLiteral("ready "));
    ASSERT_TRUE(ready.has_value()) << "the viewer ended without showing its window";
    const QStringList place = ready->split(QLatin1Char(' '));
    ASSERT_EQ(place.size(), 5);
    const QPoint origin(place[1].toInt(), place[2].toInt());

    const QImage start = shot(viewer, shots, QStringLiteral("1-start"));
    const std::map<QString, int> before = viewer.state();
    ASSERT_GT(before.at(QStringLiteral("count")), before.at(QStringLiteral("rows")))
        << "the list must overflow";

    // The page-down arrow: the click element of value 8 (the bar's hover repeats are others).
    std::optional<Elem> pageDown;
    for (const Elem& e : viewer.elems()) {
        if (e.value == 8 && e.click && e.repeat == 0)
            pageDown = e;
    }
    ASSERT_TRUE(pageDown.has_value()) << "no page-down arrow registered";
    std::size_t mark = viewer.lines().size();
    // Clicked and left at once: resting on the arrow repeats the page.
    ASSERT_TRUE(pointer(server, origin + pageDown->rect.center(),
                        {QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("mousemove"),
                         QStringLiteral("--sync"), QString::number(origin.x() + 1),
                         QString::number(origin.y() + 1)}));
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("call RedrawScreen"), mark).has_value());
    const std::map<QString, int> after = viewer.state();
    EXPECT_EQ(after.at(QStringLiteral("top")),
              before.at(QStringLiteral("top")) + before.at(QStringLiteral("rows")) - 1);
    const QImage paged = shot(viewer, shots, QStringLiteral("2-paged"));
    EXPECT_NE(paged, start) << "the list area did not change";

    // The stars of a row in the middle of the page; the rest on the fourth star.
    std::vector<Elem> stars;
    for (const Elem& e : viewer.elems()) {
        if (e.menu == QLatin1String("mnRating"))
            stars.push_back(e);
    }
    ASSERT_GE(stars.size(), 3u) << "no rows with stars";
    const Elem row = stars[stars.size() / 2];
    const QPoint fourth(row.rect.left() + 3 * row.rect.width() / 5 + row.rect.width() / 10,
                        row.rect.center().y());
    mark = viewer.lines().size();
    ASSERT_TRUE(pointer(server, origin + fourth));
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("call Surface"), mark).has_value()) << "no preview was painted";
    const QImage preview = shot(viewer, shots, QStringLiteral("3-preview"));
    EXPECT_EQ(countCalls(viewer, mark, QStringLiteral("RedrawScreen")), 0)
        << "the preview waited for a full redraw";
    EXPECT_NE(preview.copy(row.rect), paged.copy(row.rect)) << "the stars show no preview";

    mark = viewer.lines().size();
    ASSERT_TRUE(pointer(server, origin + fourth, {QStringLiteral("click"), QStringLiteral("1")}));
    const std::optional<QString> rated = viewer.waitFor(QStringLiteral("call RatingClick "), mark);
    ASSERT_TRUE(rated.has_value()) << "the click never reached the window's rating handler";
    EXPECT_EQ(rated->section(QLatin1Char(' '), 2, 2).toULongLong(nullptr, 16), row.value);
    shot(viewer, shots, QStringLiteral("4-rated"));

    EXPECT_EQ(viewer.finish(), 0);
}

// The play bar: zv-view plays the first of three songs of a minute (silent WAV files) on the
// silent device; a person pauses and plays again, sets the volume (the knob dragged in the
// theater, the bar clicked in the mini player, which has no knob), turns the wheel over the
// seek bar and mutes. Each picture shown is the one painted, and the engine follows: paused,
// the volume by the bar's scale, the position a sixth on, muted. In the mini player every
// command is a "Zorvane-Message" post that the tool's window of the theater's class receives.
struct PlayBarRun {
    const char* name;
    QStringList arguments;
    bool mini;
};

// The run's name in the test list.
void PrintTo(const PlayBarRun& run, std::ostream* out)
{
    *out << run.name;
}

class ZvViewOnXvfbPlayBar : public testing::TestWithParam<PlayBarRun> {};

// The first element with the help id that takes clicks (or presses, when not click).
std::optional<Elem> elemWithId(Viewer& viewer, int id, bool click = true)
{
    for (const Elem& e : viewer.elems()) {
        if (e.id == id && e.click == click)
            return e;
    }
    return std::nullopt;
}

TEST_P(ZvViewOnXvfbPlayBar, PauseVolumeWheelAndMuteReachTheEngine)
{
    const PlayBarRun& run = GetParam();
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed (scripts/bootstrap.sh installs it)");

    const QString root = zv::test::TempEnv::root();
    const QString album = root + QStringLiteral("/music/Artist A/Album A (2000)");
    ASSERT_TRUE(QDir().mkpath(album));
    const zv::test::WavFormat format {8000, 1, 16};
    for (int track = 1; track <= 3; ++track) {
        QFile file(QStringLiteral("%1/0%2 - Song %2.wav").arg(album).arg(track));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(zv::test::wavBytes(format, QByteArray(60 * 8000 * 2, '\0')));
    }
    const QString shots = zv::test::buildPath("views-pictures");
    const QString prefix = QStringLiteral("playbar-%1-").arg(QLatin1String(run.name));
    Viewer viewer(server,
                  QStringList {QStringLiteral("--view"), QStringLiteral("playbar"), QStringLiteral("--size"),
                               QStringLiteral("640x200"), QStringLiteral("--home"),
                               root + QStringLiteral("/home"), QStringLiteral("--shots"), shots}
                      + run.arguments + QStringList {root + QStringLiteral("/music")});
    const std::optional<QString> ready = viewer.waitFor(QStringLiteral("ready "));
    ASSERT_TRUE(ready.has_value()) << "the viewer ended without showing its window";
    const QStringList place = ready->split(QLatin1Char(' '));
    ASSERT_EQ(place.size(), 5);
    const QPoint origin(place[1].toInt(), place[2].toInt());
    const QPoint away = origin + QPoint(5, 5);
    // What a command gives: the theater's call of the window, or the mini player's post.
    const auto waitCommand = [&](const QString& call, const QString& post, std::size_t from) {
        return viewer.waitFor(run.mini ? QStringLiteral("post ") + post : QStringLiteral("call ") + call,
                              from);
    };

    shot(viewer, shots, prefix + QStringLiteral("1-playing"));
    EXPECT_EQ(viewer.state().at(QStringLiteral("playing")), 1);

    // Pause, then play again.
    std::optional<Elem> pause = elemWithId(viewer, 511);
    ASSERT_TRUE(pause.has_value()) << "no pause button while playing";
    std::size_t mark = viewer.lines().size();
    ASSERT_TRUE(
        pointer(server, origin + pause->rect.center(), {QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitCommand(QStringLiteral("PlayPause"), QStringLiteral("6 0"), mark).has_value());
    const std::map<QString, int> paused = viewer.state();
    EXPECT_EQ(paused.at(QStringLiteral("paused")), 1);
    ASSERT_TRUE(pointer(server, away));
    shot(viewer, shots, prefix + QStringLiteral("2-paused"));
    std::optional<Elem> play = elemWithId(viewer, 510);
    ASSERT_TRUE(play.has_value()) << "no play button while paused";
    mark = viewer.lines().size();
    ASSERT_TRUE(
        pointer(server, origin + play->rect.center(), {QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitCommand(QStringLiteral("Play"), QStringLiteral("5 0"), mark).has_value());
    EXPECT_EQ(viewer.state().at(QStringLiteral("paused")), 0);

    // The volume: 20 pixels left of the knob in the theater, a click at a quarter of the bar in
    // the mini player.
    const std::optional<Elem> volume = elemWithId(viewer, 514);
    ASSERT_TRUE(volume.has_value()) << "no volume bar";
    const int length = int(volume->value);
    const int before = viewer.state().at(QStringLiteral("volume"));
    int expected = 0;
    mark = viewer.lines().size();
    if (run.mini) {
        const int x = length / 4;
        ASSERT_TRUE(pointer(server, origin + QPoint(volume->rect.left() + x, volume->rect.center().y()),
                            {QStringLiteral("click"), QStringLiteral("1")}));
        expected = int(x * 100.0 / length + 0.5);
        ASSERT_TRUE(waitCommand(QString(), QStringLiteral("64 %1").arg(expected), mark).has_value());
    } else {
        const std::optional<Elem> knob = elemWithId(viewer, 514, false);
        ASSERT_TRUE(knob.has_value()) << "no volume knob";
        const QPoint start = origin + knob->rect.center();
        ASSERT_TRUE(
            pointer(server, start,
                    {QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                     QStringLiteral("--sync"), QString::number(start.x() - 10), QString::number(start.y()),
                     QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(start.x() - 20),
                     QString::number(start.y()), QStringLiteral("mouseup"), QStringLiteral("1")}));
        expected = std::clamp(int(-20 * 100.0 / length + 0.5) + before, 0, 100);
        ASSERT_TRUE(waitCommand(QStringLiteral("SetVolume %1").arg(expected), QString(), mark).has_value());
    }
    EXPECT_EQ(viewer.state().at(QStringLiteral("volume")), expected);
    ASSERT_TRUE(pointer(server, away));
    shot(viewer, shots, prefix + QStringLiteral("3-volume"));

    // One wheel step down over the seek bar: from the first sixth (the song is a few seconds
    // in) to the second, 10 seconds.
    const std::optional<Elem> seek = elemWithId(viewer, 507);
    ASSERT_TRUE(seek.has_value()) << "no seek bar";
    ASSERT_LT(viewer.state().at(QStringLiteral("position")), 5);
    mark = viewer.lines().size();
    ASSERT_TRUE(
        pointer(server, origin + seek->rect.center(), {QStringLiteral("click"), QStringLiteral("5")}));
    ASSERT_TRUE(
        waitCommand(QStringLiteral("SeekToFraction 1 0.1667"), QStringLiteral("63 17"), mark).has_value());
    // The mini player's post is handled after its line is printed, and the position follows
    // with the engine's next report.
    const int position = viewer
                             .stateWhen([](const std::map<QString, int>& s) {
                                 return s.at(QStringLiteral("position")) >= 10;
                             })
                             .at(QStringLiteral("position"));
    EXPECT_GE(position, 10);
    EXPECT_LE(position, 13);

    // Mute.
    const std::optional<Elem> mute = elemWithId(viewer, 515);
    ASSERT_TRUE(mute.has_value()) << "no mute button";
    mark = viewer.lines().size();
    ASSERT_TRUE(
        pointer(server, origin + mute->rect.center(), {QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitCommand(QStringLiteral("ToggleMute"), QStringLiteral("15 0"), mark).has_value());
    EXPECT_EQ(viewer.state().at(QStringLiteral("muted")), 1);
    ASSERT_TRUE(pointer(server, away));
    const QImage muted = shot(viewer, shots, prefix + QStringLiteral("4-muted"));
    EXPECT_TRUE(elemWithId(viewer, 516).has_value()) << "the mute button does not show the muted state";
    EXPECT_FALSE(muted.isNull());

    EXPECT_EQ(viewer.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ZvViewOnXvfbPlayBar,
    testing::Values(PlayBarRun {"layout2", {}, false},
                    PlayBarRun {"layout1", {QStringLiteral("--layout"), QStringLiteral("1")}, false},
                    PlayBarRun {"mini", {QStringLiteral("--mini")}, true}),
    [](const testing::TestParamInfo<PlayBarRun>& test) { return std::string(test.param.name); });

// The album browser's navigation history: 60 generated albums (years 1960 to 2019); the year
// filter on for the 1970s, then the order by year, each a step; a second start in the same home
// folder steps back twice. Each picture after a step back is the picture taken in that state,
// and the history file holds the three states in its line form.
TEST(ZvViewOnXvfb, SteppingBackAfterARestartShowsTheBrowsersEarlierStates)
{
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());

    const QString root = zv::test::TempEnv::root();
    const QString music = root + QStringLiteral("/music");
    QByteArray output;
    ASSERT_TRUE(
        zv::test::runTool(QStringLiteral("python3"),
                          {zv::test::sourcePath("bench/library/make_library_tree.py"), music,
                           QStringLiteral("--albums"), QStringLiteral("60"), QStringLiteral("--songs"),
                           QStringLiteral("1"), QStringLiteral("--jobs"), QStringLiteral("2")},
                          &output))
        << output.toStdString();
    const QString shots = zv::test::buildPath("views-pictures");
    const QString home = root + QStringLiteral("/home");
    const QStringList arguments {QStringLiteral("--view"),
                                 QStringLiteral("browser"),
                                 QStringLiteral("--size"),
                                 QStringLiteral("800x480"),
                                 QStringLiteral("--home"),
                                 home,
                                 QStringLiteral("--shots"),
                                 shots,
                                 music};
    // The tool's answer to a command, as text.
    const auto answer = [](Viewer& viewer, const QString& command, const QString& prefix) {
        return viewer.ask(command, prefix).value_or(QString()).toStdString();
    };
    QImage all, years, sorted;
    // The decade's caption and albums, the same whenever the history comes back to it.
    std::string decade;
    {
        Viewer viewer(server, arguments);
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("ready ")).has_value())
            << "the viewer ended without a window";
        all = shot(viewer, shots, QStringLiteral("history-1-all"));
        const std::string filtered
            = answer(viewer, QStringLiteral("filter year 1970 1979"), QStringLiteral("history "));
        decade = filtered.substr(0, filtered.find(" back="));
        EXPECT_EQ(filtered, decade + " back=1 forward=0");
        EXPECT_TRUE(decade.starts_with("history 70's shown=") && decade != "history 70's shown=0"
                    && decade != "history 70's shown=60")
            << filtered;
        years = shot(viewer, shots, QStringLiteral("history-2-years"));
        EXPECT_EQ(answer(viewer, QStringLiteral("sort 1"), QStringLiteral("history ")),
                  decade + " back=2 forward=0");
        sorted = shot(viewer, shots, QStringLiteral("history-3-sorted"));
        EXPECT_NE(years, all);
        EXPECT_NE(sorted, years) << "the order by year shows the same row";
        EXPECT_EQ(viewer.finish(), 0);
    }

    QString file;
    for (QDirIterator it(home, {QStringLiteral("NavHistory.mpc")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        file = it.next();
    QFile history(file);
    ASSERT_TRUE(history.open(QIODevice::ReadOnly)) << "no NavHistory.mpc under the home folder";
    const QStringList lines = QString::fromUtf8(history.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << "three lines, each ended by CR LF";
    EXPECT_EQ(lines[3], QString());
    const QString yearsField = QStringLiteral("1970|1971|1972|1973|1974|1975|1976|1977|1978|1979|");
    const QChar separator(0x1F);
    for (int i = 0; i < 3; ++i) {
        const QStringList fields = lines[i].split(separator);
        ASSERT_EQ(fields.size(), 40) << "38 fields each ended by 0x1F, and one 0x1F more";
        EXPECT_EQ(fields[11], i == 0 ? QStringLiteral("0") : QStringLiteral("1")) << i;
        EXPECT_EQ(fields[12], QStringLiteral("n"));
        EXPECT_EQ(fields[13], i == 0 ? QStringLiteral("|") : yearsField) << i;
        EXPECT_EQ(fields[17], i == 2 ? QStringLiteral("1") : QStringLiteral("0")) << i;
        EXPECT_FALSE(fields[18].isEmpty()) << "line " << i << " keeps no first album";
    }

    Viewer viewer(server, arguments);
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("ready ")).has_value()) << "the viewer ended without a window";
    EXPECT_EQ(shot(viewer, shots, QStringLiteral("history-4-restored")), sorted);
    EXPECT_EQ(answer(viewer, QStringLiteral("back"), QStringLiteral("history ")),
              decade + " back=1 forward=1");
    EXPECT_EQ(shot(viewer, shots, QStringLiteral("history-5-back")), years);
    EXPECT_EQ(answer(viewer, QStringLiteral("back"), QStringLiteral("history ")),
              "history All shown=60 back=0 forward=2");
    EXPECT_EQ(shot(viewer, shots, QStringLiteral("history-6-back")), all);
    EXPECT_EQ(answer(viewer, QStringLiteral("back"), QStringLiteral("error ")), "error nothing back");
    EXPECT_EQ(viewer.finish(), 0);
}


// The album browser over 60 generated albums, driven as a person would: a click on the right
// scroll strip, a page button held down, a wheel turn, a rest on a cover until its songs fade
// in over it, the resize handle dragged up through the caption rows into song lists, and a
// click on a cover's add-to-playlist square. Each picture the X server shows is the one
// painted, and the row, the preview, the layout and the host's playlist follow.
class BrowserRun {
public:
    BrowserRun(Viewer& viewer, const zv::test::Xvfb& server, const QPoint& origin)
        : viewer_(viewer), server_(server), origin_(origin)
    {}

    // The state's album index once no scroll loop runs any more (the loop ends at the step
    // after the button's release).
    int settledIndex()
    {
        if (!viewer_.ask(QStringLiteral("await loop 0"), QStringLiteral("awaited ")))
            return -1;
        const std::map<QString, int> s = viewer_.state();
        return s.count(QStringLiteral("index")) != 0 ? s.at(QStringLiteral("index")) : -1;
    }
    // The state's value for the key once it reaches `want` (the input or the timer that changes
    // it may still be on its way); -1 when the viewer ends first.
    int settled(const QString& key, int want)
    {
        if (!viewer_.ask(QStringLiteral("await %1 %2").arg(key).arg(want), QStringLiteral("awaited ")))
            return -1;
        const std::map<QString, int> s = viewer_.state();
        return s.count(key) != 0 ? s.at(key) : -1;
    }
    bool at(const QPoint& client, const QStringList& then = {})
    {
        return pointer(server_, origin_ + client, then);
    }

private:
    Viewer& viewer_;
    const zv::test::Xvfb& server_;
    QPoint origin_;
};

// Albums moved forward from `from` to `to` in a list of `count` that wraps.
int movedForward(int from, int to, int count)
{
    return (to - from + count) % count;
}

TEST(ZvViewOnXvfb, BrowsingAlbumsShowsWhatWasPainted)
{
    zv::test::Xvfb server(QSize(1280, 1024));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed (scripts/bootstrap.sh installs it)");

    constexpr int kAlbums = 60;
    constexpr int kSongs = 8;
    const QString root = zv::test::TempEnv::root();
    const QString music = root + QStringLiteral("/music");
    QByteArray output;
    ASSERT_TRUE(
        zv::test::runTool(QStringLiteral("python3"),
                          {zv::test::sourcePath("bench/library/make_library_tree.py"), music,
                           QStringLiteral("--albums"), QString::number(kAlbums), QStringLiteral("--songs"),
                           QString::number(kSongs), QStringLiteral("--jobs"), QStringLiteral("2")},
                          &output))
        << output.toStdString();
    const QString shots = zv::test::buildPath("views-pictures");
    ASSERT_TRUE(QDir().mkpath(shots));

    const QSize size(1024, 900);
    Viewer viewer(server,
                  {QStringLiteral("--view"), QStringLiteral("browser"), QStringLiteral("--size"),
                   QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QStringLiteral("--home"),
                   root + QStringLiteral("/home"), QStringLiteral("--shots"), shots, music});
    const std::optional<QString> ready = viewer.waitFor(QStringLiteral("ready "));
    ASSERT_TRUE(ready.has_value()) << "the viewer ended without showing its window";
    const QStringList place = ready->split(QLatin1Char(' '));
    ASSERT_EQ(place.size(), 5);
    const QPoint origin(place[1].toInt(), place[2].toInt());
    BrowserRun run(viewer, server, origin);
    const QPoint away(size.width() / 2, 5);

    const QImage start = shot(viewer, shots, QStringLiteral("browser-1-start"));
    std::map<QString, int> state = viewer.state();
    const int visible = state.at(QStringLiteral("visible"));
    ASSERT_GT(visible, 2);
    ASSERT_EQ(state.at(QStringLiteral("index")), 0);

    // The right edge's buttons, top to bottom: page forward, the strip's forward and back
    // halves, page back.
    std::vector<Elem> right;
    for (const Elem& e : viewer.elems()) {
        if (e.click && (e.id == 1 || e.id == 2) && e.rect.right() == size.width() - 1)
            right.push_back(e);
    }
    std::sort(right.begin(), right.end(),
              [](const Elem& a, const Elem& b) { return a.rect.top() < b.rect.top(); });
    ASSERT_EQ(right.size(), 4u) << "page buttons and a split strip on the right";

    // A click on the strip's forward half: one album on.
    std::size_t mark = viewer.lines().size();
    ASSERT_TRUE(run.at(right[1].rect.center(), {QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("call Surface"), mark).has_value()) << "no slide was shown";
    ASSERT_TRUE(run.at(away));
    const int afterStrip = run.settledIndex();
    EXPECT_GE(afterStrip, 1);
    const QImage stripped = shot(viewer, shots, QStringLiteral("browser-2-strip"));
    EXPECT_NE(stripped, start);

    // The page button held: a page (the row less one album) at every step while it is down. It
    // is let go once the view has paged at least three times, however slowly the steps come. The
    // held button's loop takes no command until the button is up, so the steps are counted in what
    // the view prints of each slide; a loaded machine may slide many more pages before the release
    // arrives, and the row of 60 albums wraps, so the row must have moved by the steps printed.
    mark = viewer.lines().size();
    ASSERT_TRUE(run.at(right[0].rect.center(), {QStringLiteral("mousedown"), QStringLiteral("1")}));
    const QString pageStep = QStringLiteral("scroll step %1").arg(visible - 1);
    const auto pageSteps = [&] {
        int count = 0;
        for (std::size_t i = mark; i < viewer.lines().size(); ++i)
            count += viewer.lines()[i] == pageStep ? 1 : 0;
        return count;
    };
    while (pageSteps() < 3)
        ASSERT_TRUE(viewer.waitFor(pageStep, viewer.lines().size()).has_value())
            << "the held button did not page";
    ASSERT_TRUE(run.at(right[0].rect.center(), {QStringLiteral("mouseup"), QStringLiteral("1")}));
    ASSERT_TRUE(run.at(away));
    const int afterPages = run.settledIndex();
    const int steps = pageSteps();
    EXPECT_EQ(movedForward(afterStrip, afterPages, kAlbums), steps * (visible - 1) % kAlbums)
        << steps << " page steps of " << visible - 1 << " albums were shown";
    shot(viewer, shots, QStringLiteral("browser-3-paged"));

    // A wheel turn down over the covers: one album on.
    std::vector<Elem> covers;
    for (const Elem& e : viewer.elems()) {
        if (e.click && e.menu == QLatin1String("mnAlbumPopup") && e.id == 0 && e.param == 0)
            covers.push_back(e);
    }
    std::sort(covers.begin(), covers.end(),
              [](const Elem& a, const Elem& b) { return a.rect.left() < b.rect.left(); });
    ASSERT_GE(covers.size(), 3u) << "no covers registered";
    mark = viewer.lines().size();
    ASSERT_TRUE(run.at(covers[1].rect.center(), {QStringLiteral("click"), QStringLiteral("5")}));
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("call Surface"), mark).has_value());
    EXPECT_EQ(movedForward(afterPages, run.settledIndex(), kAlbums), 1);
    shot(viewer, shots, QStringLiteral("browser-4-wheel"));

    // Resting on a cover: after the hover delay its songs fade in over it. The mouse rested on
    // a cover during the wheel turn: a slow machine may have shown that cover's songs before it
    // left, and they go only after the leave delay.
    ASSERT_TRUE(run.at(away));
    ASSERT_EQ(run.settled(QStringLiteral("preview"), -1), -1) << "a song list stays after the mouse left";
    std::vector<Elem> now;
    for (const Elem& e : viewer.elems()) {
        if (e.click && e.menu == QLatin1String("mnAlbumPopup") && e.id == 0 && e.param == 0)
            now.push_back(e);
    }
    std::sort(now.begin(), now.end(),
              [](const Elem& a, const Elem& b) { return a.rect.left() < b.rect.left(); });
    ASSERT_GE(now.size(), 3u);
    const QImage before = shot(viewer, shots, QStringLiteral("browser-5-before-preview"));
    mark = viewer.lines().size();
    ASSERT_TRUE(run.at(now[2].rect.center()));
    // The fade runs whole inside the timer's handler, so once the state shows the preview the
    // song list is on the screen.
    ASSERT_EQ(run.settled(QStringLiteral("preview"), 2), 2) << "no song list shown";
    EXPECT_GT(countCalls(viewer, mark, QStringLiteral("Surface")), 0) << "the song list did not fade in";
    const QImage preview = shot(viewer, shots, QStringLiteral("browser-6-preview"));
    EXPECT_NE(preview.copy(now[2].rect), before.copy(now[2].rect)) << "the cover shows no song list";
    EXPECT_EQ(preview.copy(now[0].rect), before.copy(now[0].rect)) << "another cover changed";

    // The resize handle dragged up: past a line the caption rows give way to song lists, which
    // then grow by the distance dragged from there.
    ASSERT_TRUE(run.at(away));
    state = viewer.state();
    ASSERT_EQ(state.at(QStringLiteral("songs")), 0);
    ASSERT_EQ(state.at(QStringLiteral("artistrow")), 1);
    ASSERT_EQ(state.at(QStringLiteral("albumrow")), 1);
    // Each move is let through before the next: moves that wait together in the window
    // system's queue are merged into the last one, and a person's drag has many.
    const QPoint handle(size.width() / 2, state.at(QStringLiteral("handle")) + 3);
    constexpr int kGrowth = 120;
    ASSERT_TRUE(run.at(handle, {QStringLiteral("mousedown"), QStringLiteral("1")}));
    ASSERT_TRUE(run.at(handle - QPoint(0, 30)));
    EXPECT_EQ(run.settled(QStringLiteral("songs"), 1), 1);
    ASSERT_TRUE(run.at(handle - QPoint(0, 30 + kGrowth)));
    EXPECT_EQ(run.settled(QStringLiteral("cysongs"), kGrowth), kGrowth)
        << "the song lists did not follow the drag";
    ASSERT_TRUE(run.at(handle - QPoint(0, 30 + kGrowth), {QStringLiteral("mouseup"), QStringLiteral("1")}));
    ASSERT_TRUE(run.at(away));
    state = viewer.state();
    EXPECT_EQ(state.at(QStringLiteral("songs")), 1);
    EXPECT_EQ(state.at(QStringLiteral("cysongs")), kGrowth);
    shot(viewer, shots, QStringLiteral("browser-7-songs"));

    // A song's playlist button in a list under a cover hands the song to the artist panel's
    // compilation (the viewer's stand-in), and a second click takes it out again.
    std::optional<Elem> songButton;
    for (const Elem& e : viewer.elems()) {
        if (e.click && e.id == 324 && e.value != 0 && !songButton)
            songButton = e;
    }
    ASSERT_TRUE(songButton.has_value()) << "no song playlist button in the lists under the covers";
    mark = viewer.lines().size();
    ASSERT_TRUE(run.at(songButton->rect.center(), {QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("custom playlist add song "), mark).has_value());
    EXPECT_EQ(viewer.state().at(QStringLiteral("customsongs")), 1);
    // The second click comes as a user's second click does, after the double-click time: a press
    // sooner at the same place is a double click, which the elements take as one.
    mark = viewer.lines().size();
    const QString doubleClickTime
        = QString::number((QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100) / 1000.0);
    ASSERT_TRUE(
        run.at(songButton->rect.center(),
               {QStringLiteral("sleep"), doubleClickTime, QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("custom playlist remove song "), mark).has_value());
    EXPECT_EQ(viewer.state().at(QStringLiteral("customsongs")), 0);

    // On a cover its add-to-playlist square shows; a click on it hands the album to the host.
    std::vector<Elem> listed;
    for (const Elem& e : viewer.elems()) {
        if (e.click && e.menu == QLatin1String("mnAlbumPopup") && e.id == 0 && e.param == 0)
            listed.push_back(e);
    }
    ASSERT_FALSE(listed.empty());
    const Elem cover = listed.front();
    ASSERT_TRUE(run.at(cover.rect.center()));
    const std::optional<Elem> square
        = viewer.elemWhen([&](const Elem& e) { return e.click && e.param == 2 && e.value == cover.value; });
    ASSERT_TRUE(square.has_value()) << "no add-to-playlist square on the cover under the mouse";
    EXPECT_TRUE(cover.rect.contains(square->rect));
    shot(viewer, shots, QStringLiteral("browser-8-square"));
    mark = viewer.lines().size();
    ASSERT_TRUE(run.at(square->rect.center(), {QStringLiteral("click"), QStringLiteral("1")}));
    const std::optional<QString> added = viewer.waitFor(QStringLiteral("playlist add "), mark);
    ASSERT_TRUE(added.has_value()) << "the album never reached the host's playlist";
    EXPECT_TRUE(added->endsWith(QStringLiteral(" songs=%1").arg(kSongs))) << added->toStdString();
    state = viewer.state();
    EXPECT_EQ(state.at(QStringLiteral("playlist")), 1);
    EXPECT_EQ(state.at(QStringLiteral("playlistsongs")), kSongs);
    shot(viewer, shots, QStringLiteral("browser-9-added"));

    EXPECT_EQ(viewer.finish(), 0);
}

// The playlist and artist panels side by side: three albums of one artist and one of another,
// three silent songs each. A person clicks the artist panel's "Charts" tab, its render-mode
// button (covers to album rows) and its ratings button, then an album row and a song's "+" (the
// song joins the playlist panel), the playlist panel's speaker button and then the song's
// speaker (the song is muted); then a song of the artist panel (it plays), and picks "Rename
// Playlist" from the playlist panel's title-bar menu, types a name and Enter. After each step
// what the panels registered while painting (the song rows, album rows, tab entries and button
// states) is what their model holds, and the X server shows the picture painted. A second start
// in the same home folder shows the same tab, mode, selection, renamed playlist and muted song,
// the playlist's file lying in the Playlists folder under its new name.
class PanelsRun {
public:
    explicit PanelsRun(Viewer& viewer) : viewer_(viewer) {}

    // The pointers a model command prints after its echo ("songs 1 0x.. 0x..").
    std::vector<qulonglong> pointers(const QString& command)
    {
        const QString line = viewer_.ask(command, command.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' '))
                                 .value_or(QString());
        std::vector<qulonglong> found;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (word.startsWith(QLatin1String("0x")))
                found.push_back(word.mid(2).toULongLong(nullptr, 16));
        return found;
    }
    // The panel's painted rectangle and its tab column ("where P panel=... tabs=...").
    std::pair<QRect, QRect> where(int panel)
    {
        const QString line = viewer_.ask(QStringLiteral("where %1").arg(panel), QStringLiteral("where "))
                                 .value_or(QString());
        const auto rect = [&](const QString& key) {
            const QStringList n = line.section(key + QLatin1Char('='), 1)
                                      .section(QLatin1Char(' '), 0, 0)
                                      .split(QLatin1Char(','));
            return n.size() == 4
                ? QRect(QPoint(n[0].toInt(), n[1].toInt()), QPoint(n[2].toInt() - 1, n[3].toInt() - 1))
                : QRect();
        };
        return {rect(QStringLiteral("panel")), rect(QStringLiteral("tabs"))};
    }
    // The songs of the rows painted inside the rectangle, top to bottom, by the rating stars
    // each song row registers (their Value is the song).
    std::vector<qulonglong> rowSongs(const QRect& area, const std::vector<qulonglong>& library)
    {
        std::vector<Elem> rows;
        for (const Elem& e : viewer_.elems())
            if (e.menu == QLatin1String("mnRating") && area.contains(e.rect.center())
                && std::find(library.begin(), library.end(), e.value) != library.end())
                rows.push_back(e);
        std::sort(rows.begin(), rows.end(),
                  [](const Elem& a, const Elem& b) { return a.rect.top() < b.rect.top(); });
        std::vector<qulonglong> songs;
        for (const Elem& e : rows)
            if (songs.empty() || songs.back() != e.value)
                songs.push_back(e.value);
        return songs;
    }
    // The click elements inside the rectangle with one of the help ids.
    std::vector<Elem> withIds(const QRect& area, std::initializer_list<int> ids)
    {
        std::vector<Elem> found;
        for (const Elem& e : viewer_.elems())
            if (e.click && area.contains(e.rect.center())
                && std::find(ids.begin(), ids.end(), e.id) != ids.end())
                found.push_back(e);
        std::sort(found.begin(), found.end(),
                  [](const Elem& a, const Elem& b) { return a.rect.top() < b.rect.top(); });
        return found;
    }

private:
    Viewer& viewer_;
};

TEST(ZvViewOnXvfb, PanelsShowWhatTheirModelHoldsAndKeepItAcrossARestart)
{
    zv::test::Xvfb server(QSize(1280, 1024));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed (scripts/bootstrap.sh installs it)");

    const QString root = zv::test::TempEnv::root();
    const QString music = root + QStringLiteral("/music");
    const zv::test::WavFormat format {8000, 1, 16};
    // Artist names far apart: names alike may be taken for one artist.
    const QStringList folders {
        QStringLiteral("Anna Berg/Album A1 (2001)"), QStringLiteral("Anna Berg/Album A2 (2002)"),
        QStringLiteral("Anna Berg/Album A3 (2003)"), QStringLiteral("Zeno Quill/Album Z1 (2004)")};
    for (const QString& folder : folders) {
        ASSERT_TRUE(QDir().mkpath(music + QLatin1Char('/') + folder));
        for (int track = 1; track <= 3; ++track) {
            QFile file(QStringLiteral("%1/%2/0%3 - Song %3.wav").arg(music, folder).arg(track));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(zv::test::wavBytes(format, QByteArray(3 * 8000 * 2, '\0')));
        }
    }
    const QString shots = zv::test::buildPath("views-pictures");
    const QString home = root + QStringLiteral("/home");
    const QStringList arguments {QStringLiteral("--view"),
                                 QStringLiteral("panels"),
                                 QStringLiteral("--size"),
                                 QStringLiteral("1000x700"),
                                 QStringLiteral("--home"),
                                 home,
                                 QStringLiteral("--shots"),
                                 shots,
                                 music};
    const QPoint away(500, 3);
    std::map<QString, int> last;
    // The song added by its "+": the second of the first album (library order), by its place;
    // the song played: the third.
    constexpr std::size_t kAddedSong = 1;
    constexpr std::size_t kPlayedSong = 2;
    const QString renamed = QStringLiteral("Road Trip");
    {
        Viewer viewer(server, arguments);
        const std::optional<QString> ready = viewer.waitFor(QStringLiteral("ready "));
        ASSERT_TRUE(ready.has_value()) << "the viewer ended without showing its window";
        const QStringList place = ready->split(QLatin1Char(' '));
        ASSERT_EQ(place.size(), 5);
        const QPoint origin(place[1].toInt(), place[2].toInt());
        PanelsRun run(viewer);
        const auto click = [&](const QRect& r) {
            return pointer(server, origin + r.center(), {QStringLiteral("click"), QStringLiteral("1")})
                && pointer(server, origin + away);
        };
        const std::vector<qulonglong> library = run.pointers(QStringLiteral("library"));
        ASSERT_EQ(library.size(), 12u);

        const QImage start = shot(viewer, shots, QStringLiteral("panels-1-start"));
        std::map<QString, int> state = viewer.state();
        EXPECT_EQ(state.at(QStringLiteral("tabs0")), 2) << "Playlists and Queues";
        EXPECT_EQ(state.at(QStringLiteral("tabs1")), 2) << "History and Charts";
        EXPECT_EQ(state.at(QStringLiteral("albums1")), 3) << "the first album's artist group";
        EXPECT_EQ(state.at(QStringLiteral("songs0")), 0);
        const auto [panel0, tabs0] = run.where(0);
        const auto [panel1, tabs1] = run.where(1);
        ASSERT_FALSE(panel0.isEmpty());
        ASSERT_FALSE(panel1.isEmpty());
        // The first album shown is the selected one: its songs are the ones shown.
        EXPECT_EQ(state.at(QStringLiteral("selected1")), 1);
        const std::vector<qulonglong> shownSongs = run.pointers(QStringLiteral("songs 1"));
        EXPECT_EQ(shownSongs, std::vector<qulonglong>(library.begin(), library.begin() + 3));
        EXPECT_EQ(run.rowSongs(panel1, library), shownSongs) << "the artist panel's rows are not its songs";
        EXPECT_TRUE(run.rowSongs(panel0, library).empty());

        // The covers view sizes its cells by the window (the main form): three covers in the
        // artist panel are cells of one size well above the smallest.
        const std::vector<qulonglong> startAlbums = run.pointers(QStringLiteral("albums 1"));
        std::vector<Elem> covers;
        for (const Elem& e : viewer.elems())
            if (e.click && e.param == 1 && e.menu == QLatin1String("mnAlbumPopup")
                && panel1.contains(e.rect.center())
                && std::find(startAlbums.begin(), startAlbums.end(), e.value) != startAlbums.end())
                covers.push_back(e);
        ASSERT_EQ(covers.size(), startAlbums.size()) << "a cover per album of the group";
        for (const Elem& e : covers) {
            EXPECT_GT(e.rect.width(), 32) << "covers drawn as small as with no window to size them";
            EXPECT_EQ(e.rect.size(), covers[0].rect.size());
        }

        // The "Charts" tab: its (empty) list replaces the history's entries.
        EXPECT_EQ(int(run.withIds(tabs1, {230, 233}).size()), state.at(QStringLiteral("entries1")));
        std::optional<Elem> charts;
        for (const Elem& e : viewer.elems())
            if (e.click && e.id == 0 && e.value == 1 && tabs1.contains(e.rect.center()))
                charts = e;
        ASSERT_TRUE(charts.has_value()) << "no Charts tab button";
        std::size_t mark = viewer.lines().size();
        ASSERT_TRUE(click(charts->rect));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call RedrawScreen"), mark).has_value());
        state = viewer.state();
        EXPECT_EQ(state.at(QStringLiteral("tab1")), 1);
        EXPECT_EQ(state.at(QStringLiteral("entries1")), 0);
        EXPECT_TRUE(run.withIds(tabs1, {230, 233}).empty()) << "the history's entries are still registered";
        const QImage chartsShot = shot(viewer, shots, QStringLiteral("panels-2-charts"));
        EXPECT_NE(chartsShot.copy(tabs1), start.copy(tabs1)) << "the tab column did not change";

        // The render-mode button: covers give way to album rows, one per album that fits.
        const std::vector<Elem> mode = run.withIds(panel1, {376});
        ASSERT_EQ(mode.size(), 1u);
        ASSERT_EQ(state.at(QStringLiteral("mode1")), 3);
        mark = viewer.lines().size();
        ASSERT_TRUE(click(mode[0].rect));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call RedrawScreen"), mark).has_value());
        state = viewer.state();
        EXPECT_EQ(state.at(QStringLiteral("mode1")), 2);
        const std::vector<qulonglong> albums = run.pointers(QStringLiteral("albums 1"));
        ASSERT_EQ(albums.size(), 3u);
        const std::vector<Elem> rows = run.withIds(panel1, {300, 302, 309});
        EXPECT_EQ(int(rows.size()), state.at(QStringLiteral("rows1")));
        ASSERT_EQ(rows.size(), albums.size()) << "every album has room";
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].value, albums[i]) << "album row " << i;
        shot(viewer, shots, QStringLiteral("panels-3-rows"));

        // The ratings button, off and on again: its help tells the state it switches, and the
        // song rows have stars exactly while the model says so.
        ASSERT_EQ(state.at(QStringLiteral("rating1")), 1);
        for (const int rating : {0, 1}) {
            std::vector<Elem> button = run.withIds(panel1, {380, 381});
            ASSERT_EQ(button.size(), 1u);
            EXPECT_EQ(button[0].id, rating ? 380 : 381);
            mark = viewer.lines().size();
            ASSERT_TRUE(click(button[0].rect));
            ASSERT_TRUE(viewer.waitFor(QStringLiteral("call RedrawScreen"), mark).has_value());
            state = viewer.state();
            EXPECT_EQ(state.at(QStringLiteral("rating1")), rating);
            button = run.withIds(panel1, {380, 381});
            ASSERT_EQ(button.size(), 1u);
            EXPECT_EQ(button[0].id, rating ? 381 : 380);
            EXPECT_EQ(run.rowSongs(panel1, library).size(), rating ? shownSongs.size() : 0u);
            if (!rating)
                shot(viewer, shots, QStringLiteral("panels-4-no-stars"));
        }

        // A click on the third album's row adds it to the selection: its row is marked selected
        // and its songs join the first album's.
        const QImage before = shot(viewer, shots, QStringLiteral("panels-5-before-album"));
        mark = viewer.lines().size();
        ASSERT_TRUE(click(run.withIds(panel1, {300, 302, 309}).at(2).rect));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call RedrawScreen"), mark).has_value());
        state = viewer.state();
        EXPECT_EQ(state.at(QStringLiteral("selected1")), 2);
        std::vector<qulonglong> marked;
        for (const Elem& e : run.withIds(panel1, {309}))
            marked.push_back(e.value);
        EXPECT_EQ(marked, (std::vector<qulonglong> {albums[0], albums[2]})) << "the rows marked selected";
        std::vector<qulonglong> selectedSongs(library.begin(), library.begin() + 3);
        selectedSongs.insert(selectedSongs.end(), library.begin() + 6, library.begin() + 9);
        const std::vector<qulonglong> albumSongs = run.pointers(QStringLiteral("songs 1"));
        EXPECT_EQ(albumSongs, selectedSongs);
        EXPECT_EQ(run.rowSongs(panel1, library), albumSongs);
        const QImage album = shot(viewer, shots, QStringLiteral("panels-6-album"));
        EXPECT_NE(album.copy(panel1), before.copy(panel1));

        // A song's "+" in the artist panel adds the song, and only it, to the playlist panel.
        std::optional<Elem> plus;
        for (const Elem& e : run.withIds(panel1, {324}))
            if (e.value == library[kAddedSong])
                plus = e;
        ASSERT_TRUE(plus.has_value()) << "the song's row has no \"+\"";
        mark = viewer.lines().size();
        ASSERT_TRUE(click(plus->rect));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call RedrawScreen"), mark).has_value());
        state = viewer.state();
        EXPECT_EQ(state.at(QStringLiteral("songs0")), 1);
        EXPECT_EQ(state.at(QStringLiteral("albums0")), 1);
        EXPECT_EQ(run.pointers(QStringLiteral("songs 0")), std::vector<qulonglong> {library[kAddedSong]});
        EXPECT_EQ(run.rowSongs(run.where(0).first, library), std::vector<qulonglong> {library[kAddedSong]});
        shot(viewer, shots, QStringLiteral("panels-7-added"));

        // The playlist panel's speaker button shows the speaker column; a click on the song's
        // speaker mutes it: the model holds it as excluded and its row has no speaker any more.
        const QRect playlistPanel = run.where(0).first;
        std::optional<Elem> speakerButton;
        for (const Elem& e : viewer.elems())
            if (e.click && e.id == 0 && e.value == 15 && e.param == 0
                && playlistPanel.contains(e.rect.center()))
                speakerButton = e;
        ASSERT_TRUE(speakerButton.has_value()) << "no speaker button in the playlist panel's button bar";
        mark = viewer.lines().size();
        ASSERT_TRUE(click(speakerButton->rect));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call RedrawScreen"), mark).has_value());
        EXPECT_EQ(viewer.state().at(QStringLiteral("speaker0")), 1);
        const auto speakerCells = [&] {
            std::vector<Elem> cells;
            for (const Elem& e : viewer.elems())
                if (e.click && e.value == library[kAddedSong] && e.param == 1 && e.id == 0
                    && e.menu == QLatin1String("-") && playlistPanel.contains(e.rect.center()))
                    cells.push_back(e);
            return cells;
        };
        const std::vector<Elem> cells = speakerCells();
        ASSERT_EQ(cells.size(), 1u) << "the song's row has no speaker cell";
        const QImage speaking = shot(viewer, shots, QStringLiteral("panels-8-speaker"));
        mark = viewer.lines().size();
        ASSERT_TRUE(click(cells[0].rect));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call RedrawScreen"), mark).has_value());
        EXPECT_EQ(viewer.state().at(QStringLiteral("excluded0")), 1);
        EXPECT_TRUE(speakerCells().empty()) << "a muted song's speaker is still offered";
        const QImage muted = shot(viewer, shots, QStringLiteral("panels-9-muted"));
        EXPECT_NE(muted.copy(cells[0].rect), speaking.copy(cells[0].rect)) << "the speaker did not go";
        last = viewer.state();

        // A click on a song of the artist panel plays it on the panel's deck, not paused.
        std::optional<Elem> songRow;
        for (const Elem& e : viewer.elems())
            if (e.click && e.id == 0 && e.value == albums[0] && e.param == library[kPlayedSong]
                && panel1.contains(e.rect.center()))
                songRow = e;
        ASSERT_TRUE(songRow.has_value()) << "no row for the first song";
        mark = viewer.lines().size();
        ASSERT_TRUE(click(songRow->rect));
        const QString played = QStringLiteral("call PlaySongOnDeck 1 %1 ").arg(library[kPlayedSong], 0, 16);
        const std::optional<QString> started = viewer.waitFor(played, mark);
        ASSERT_TRUE(started.has_value()) << "the song was not started on the artist panel's deck";
        EXPECT_TRUE(started->endsWith(QLatin1String(" 0"))) << started->toStdString();
        EXPECT_GE(viewer.state().at(QStringLiteral("play1")), 0) << "nothing plays on the deck";

        // The title bar's menu button pops up the window's playlist menu on the X server; its
        // "Rename Playlist" opens the name box over the title, where a name and Enter rename
        // the playlist.
        std::optional<Elem> menuButton;
        for (const Elem& e : run.withIds(playlistPanel, {130}))
            if (e.value == 0)
                menuButton = e;
        ASSERT_TRUE(menuButton.has_value()) << "no menu button in the playlist panel's title bar";
        mark = viewer.lines().size();
        ASSERT_TRUE(pointer(server, origin + menuButton->rect.center(),
                            {QStringLiteral("click"), QStringLiteral("1")}));
        // The menu opens within the click's handling: asked before, the question would wait
        // behind it.
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call FindMenu mnPlaylist"), mark).has_value());
        mark = viewer.lines().size();
        ASSERT_TRUE(viewer.ask(QStringLiteral("popup"), QStringLiteral("popup end")).has_value());
        std::optional<QRect> renameItem;
        static const QRegularExpression itemLine(
            QStringLiteral(R"(^popup (-?\d+),(-?\d+),(-?\d+),(-?\d+) (.*)$)"));
        for (std::size_t i = mark; i < viewer.lines().size(); ++i) {
            const QRegularExpressionMatch m = itemLine.match(viewer.lines()[i]);
            if (m.hasMatch() && m.captured(5) == QLatin1String("Rename Playlist"))
                renameItem = QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()),
                                   QPoint(m.captured(3).toInt() - 1, m.captured(4).toInt() - 1));
        }
        ASSERT_TRUE(renameItem.has_value()) << "the menu has no \"Rename Playlist\"";
        mark = viewer.lines().size();
        ASSERT_TRUE(
            pointer(server, origin + renameItem->center(), {QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call SetEditActive 1"), mark).has_value());
        EXPECT_EQ(viewer.state().at(QStringLiteral("rename")), 1);
        EXPECT_EQ(countCalls(viewer, mark, QStringLiteral("SetEditActive 1")), 1) << "the item ran twice";
        // The box lies over the playlist's name in the title bar.
        const QStringList boxPlace = viewer.ask(QStringLiteral("namebox"), QStringLiteral("namebox "))
                                         .value_or(QString())
                                         .mid(8)
                                         .split(QLatin1Char(','));
        ASSERT_EQ(boxPlace.size(), 4);
        const QRect nameBox(QPoint(boxPlace[0].toInt(), boxPlace[1].toInt()),
                            QPoint(boxPlace[2].toInt() - 1, boxPlace[3].toInt() - 1));
        EXPECT_TRUE(playlistPanel.contains(nameBox.center()));
        mark = viewer.lines().size();
        // xdotool types every word after "type": Enter goes in a run of its own.
        ASSERT_TRUE(pointer(server, origin + nameBox.center(),
                            {QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"),
                             QStringLiteral("ctrl+a"), QStringLiteral("type"), renamed}));
        ASSERT_TRUE(
            pointer(server, origin + nameBox.center(), {QStringLiteral("key"), QStringLiteral("Return")}));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call SetEditActive 0"), mark).has_value())
            << "the box did not close on Enter";
        EXPECT_EQ(viewer.state().at(QStringLiteral("rename")), 0);
        const QString file
            = viewer.ask(QStringLiteral("playlist"), QStringLiteral("playlist ")).value_or(QString()).mid(9);
        EXPECT_EQ(QFileInfo(file).fileName(), renamed + QStringLiteral(".m3u"));

        // The album search box shares the playlist panel's key handler: a letter typed in it
        // restarts the delayed search; Esc disables it and the window takes the keys back. The
        // viewer has no filter row for the box, which stands over the playlist's title bar:
        // disabled, it goes, and the title bar is drawn again where it stood.
        const QStringList box = viewer.ask(QStringLiteral("search"), QStringLiteral("search "))
                                    .value_or(QString())
                                    .mid(7)
                                    .split(QLatin1Char(','));
        ASSERT_EQ(box.size(), 4);
        const QRect searchBox(QPoint(box[0].toInt(), box[1].toInt()),
                              QPoint(box[2].toInt() - 1, box[3].toInt() - 1));
        EXPECT_EQ(viewer.state().at(QStringLiteral("search")), 1);
        mark = viewer.lines().size();
        ASSERT_TRUE(pointer(
            server, origin + searchBox.center(),
            {QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("type"), QStringLiteral("a")}));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call RestartDelayedSearch"), mark).has_value());
        EXPECT_EQ(viewer.state().at(QStringLiteral("search")), 1);
        mark = viewer.lines().size();
        ASSERT_TRUE(
            pointer(server, origin + searchBox.center(), {QStringLiteral("key"), QStringLiteral("Escape")}));
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call FocusWindow"), mark).has_value());
        ASSERT_TRUE(viewer.waitFor(QStringLiteral("call SetEditActive 0"), mark).has_value());
        state = viewer.state();
        EXPECT_EQ(state.at(QStringLiteral("search")), 0);
        EXPECT_EQ(state.at(QStringLiteral("searchtag")), 0);
        EXPECT_EQ(state.at(QStringLiteral("searchshown")), 0);
        shot(viewer, shots, QStringLiteral("panels-9b-search-ended"));
        for (std::size_t i = mark; i < viewer.lines().size(); ++i)
            EXPECT_FALSE(viewer.lines()[i].startsWith(QLatin1String("call RestartDelayedSearch")))
                << "Esc restarted the search";
        EXPECT_EQ(viewer.finish(), 0);
    }

    // The playlist was written to the Playlists folder with the song's file.
    QStringList playlists;
    for (QDirIterator it(home, {QStringLiteral("*.m3u")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        playlists << it.next();
    ASSERT_EQ(playlists.size(), 1) << playlists.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QFileInfo(playlists[0]).dir().dirName(), QStringLiteral("Playlists"));
    EXPECT_EQ(QFileInfo(playlists[0]).fileName(), renamed + QStringLiteral(".m3u"));
    QFile written(playlists[0]);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Anna Berg/Album A1 (2001)/02 - Song 2.wav"));

    Viewer viewer(server, arguments);
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("ready ")).has_value()) << "the viewer ended without a window";
    PanelsRun run(viewer);
    const std::vector<qulonglong> library = run.pointers(QStringLiteral("library"));
    ASSERT_EQ(library.size(), 12u);
    shot(viewer, shots, QStringLiteral("panels-10-restarted"));
    const std::map<QString, int> state = viewer.state();
    for (const char* key :
         {"tab1", "mode1", "rating1", "albums1", "selected1", "songs0", "albums0", "speaker0", "excluded0"})
        EXPECT_EQ(state.at(QString::fromLatin1(key)), last.at(QString::fromLatin1(key))) << key;
    EXPECT_EQ(run.pointers(QStringLiteral("songs 0")), std::vector<qulonglong> {library[kAddedSong]});
    EXPECT_EQ(run.rowSongs(run.where(0).first, library), std::vector<qulonglong> {library[kAddedSong]});
    EXPECT_EQ(
        QFileInfo(
            viewer.ask(QStringLiteral("playlist"), QStringLiteral("playlist ")).value_or(QString()).mid(9))
            .fileName(),
        renamed + QStringLiteral(".m3u"))
        << "the renamed playlist is not the one shown";
    std::vector<qulonglong> selectedSongs(library.begin(), library.begin() + 3);
    selectedSongs.insert(selectedSongs.end(), library.begin() + 6, library.begin() + 9);
    const std::vector<qulonglong> shownSongs = run.pointers(QStringLiteral("songs 1"));
    EXPECT_EQ(shownSongs, selectedSongs) << "the album selection was not restored";
    EXPECT_EQ(run.rowSongs(run.where(1).first, library), shownSongs);
    EXPECT_EQ(viewer.finish(), 0);
}

}  // namespace
