// Wall time from starting a program to its main window being mapped on a real X server: the
// theater ("Zorvane /Theater"), the studio ("Zorvane") and a plain Qt program with one window,
// each start on an Xvfb server of its own (started before the clock runs), Qt on xcb. Each
// iteration starts all three in turn (the first of them rotating), so that a change of the
// machine's load moves the three alike; the figures that matter are the medians of the
// iterations' ratios, "studio_ratio" and "theater_ratio". The window is found by its title as
// the server maps it (a watch on the root window's children, no polling; the splash that comes
// first with the same title is told apart by its size), and the program is
// ended with its server. Each program's shared objects at that moment are counted, and at the
// end those the theater has that the one-window program has not are listed.
//
// The programs are those of the build tree, or with --programs=FOLDER those of an installed
// program folder (FOLDER/Zorvane, beside it the tray companion, which the theater starts).

#include "bench/support/program_start.h"
#include "foundation/system/settings_store.h"
#include "tests/support/xvfb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <poll.h>
#include <xcb/xcb.h>

namespace startup_xvfb {

QString gZorvane = QStringLiteral(ZV_ZORVANE);

// A connection to the server that sees every top-level window it maps.
class TMapWatch {
public:
    explicit TMapWatch(const QString& display)
        : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~TMapWatch() { xcb_disconnect(connection_); }
    TMapWatch(const TMapWatch&) = delete;
    TMapWatch& operator=(const TMapWatch&) = delete;

    bool ok() const { return root_ != 0; }

    // Waits until a top-level window with that title, wider and taller than `over`, is mapped,
    // or the process has ended, or limitMs have passed; whether it was mapped.
    bool waitForMapped(const QByteArray& title, QSize over, const QProcess& program, int limitMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < limitMs && program.state() != QProcess::NotRunning) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                    && isShown(reinterpret_cast<xcb_map_notify_event_t*>(event)->window, title, over);
                std::free(event);
                if (mapped)
                    return true;
            }
            if (xcb_connection_has_error(connection_))
                return false;
            pollfd readable {xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&readable, 1, 50);
        }
        return false;
    }

private:
    bool isShown(xcb_window_t window, const QByteArray& title, QSize over)
    {
        if (titleOf(window) != title)
            return false;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &std::free);
        return geometry && geometry->width > over.width() && geometry->height > over.height();
    }

    QByteArray titleOf(xcb_window_t window)
    {
        const xcb_get_property_cookie_t cookie
            = xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (!reply)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

struct TProgram {
    const char* name;
    QString path;
    QStringList arguments;
    QByteArray title;
    // The main window is bigger than this: the splash before it (360 x 160) has its title.
    QSize over;
};

struct TStart {
    double seconds = -1;
    QSet<QByteArray> objects;
};

// Starts the program on a server of its own and answers the seconds until its window is mapped
// (-1 when it never is within 60 s) and what it had loaded then.
TStart startOnOwnServer(const TProgram& program)
{
    TStart start;
    zv::test::Xvfb server(QSize(1920, 1080));
    if (server.display().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.why()));
        return start;
    }
    TMapWatch watch(server.display());
    if (!watch.ok())
        return start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program.path, program.arguments);
    const bool mapped = watch.waitForMapped(program.title, program.over, process, 60000);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (mapped) {
        start.seconds = seconds;
        start.objects = zv::bench::SharedObjects(process.processId());
    }
    process.kill();
    process.waitForFinished(10000);
    return start;
}

QSet<QByteArray> gOneWindowObjects;
QSet<QByteArray> gTheaterObjects;

void BM_StartOnXvfb(benchmark::State& state)
{
    const std::vector<TProgram> programs {
        {"one_window", QStringLiteral(ZV_ONE_WINDOW), {}, "One window", QSize(0, 0)},
        {"studio", gZorvane, {}, "Zorvane - Studio, go www.kestrune.com", QSize(360, 160)},
        {"theater", gZorvane, {QStringLiteral("/Theater")}, "Zorvane - Theater", QSize(360, 160)},
    };
    std::vector<std::vector<double>> seconds(programs.size());
    std::vector<double> studioRatios, theaterRatios;
    std::vector<std::size_t> objects(programs.size());
    std::size_t first = 0;
    for (auto _ : state) {
        std::vector<double> run(programs.size());
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const std::size_t which = (first + i) % programs.size();
            const TStart start = startOnOwnServer(programs[which]);
            if (start.seconds < 0) {
                state.SkipWithError(
                    (std::string(programs[which].name) + "'s window was never mapped").c_str());
                return;
            }
            run[which] = start.seconds;
            objects[which] = static_cast<std::size_t>(start.objects.size());
            if (which == 0)
                gOneWindowObjects = start.objects;
            else if (which == 2)
                gTheaterObjects = start.objects;
        }
        first = (first + 1) % programs.size();
        for (std::size_t i = 0; i < programs.size(); ++i)
            seconds[i].push_back(run[i]);
        studioRatios.push_back(run[1] / run[0]);
        theaterRatios.push_back(run[2] / run[0]);
        state.SetIterationTime(run[2]);
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        state.counters[std::string(programs[i].name) + "_ms"] = zv::bench::Median(seconds[i]) * 1e3;
        state.counters[std::string(programs[i].name) + "_objects"] = static_cast<double>(objects[i]);
    }
    state.counters["studio_ratio"] = zv::bench::Median(studioRatios);
    state.counters["theater_ratio"] = zv::bench::Median(theaterRatios);
}

}  // namespace startup_xvfb

BENCHMARK(startup_xvfb::BM_StartOnXvfb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--programs=", 11) == 0)
            startup_xvfb::gZorvane = QString::fromLocal8Bit(argv[i] + 11) + QStringLiteral("/Zorvane");
    const QTemporaryDir root;
    zv::bench::UseOwnFolders(root.path(), "xcb");
    QCoreApplication app(argc, argv);
    // A user who has run the program before: no first-run wizard over the theater.
    TkxIniFile(gRegistryRoot).WriteSectionInteger(QStringLiteral("FirstRun"), QStringLiteral("HasRun"), 1);
    if (!zv::bench::Install(ZV_QUILLRATE)) {
        std::fprintf(stderr, "the installation could not be made\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!startup_xvfb::gOneWindowObjects.isEmpty() && !startup_xvfb::gTheaterObjects.isEmpty()) {
        QList<QByteArray> own = (startup_xvfb::gTheaterObjects - startup_xvfb::gOneWindowObjects).values();
        std::sort(own.begin(), own.end());
        std::fprintf(stderr, "loaded by the theater alone at its first frame (%d):\n", int(own.size()));
        for (const QByteArray& object : own)
            std::fprintf(stderr, "  %s\n", object.constData());
    }
    return 0;
}
