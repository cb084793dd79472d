// zv-winpeer: the other end of the cross-process messaging tests.
//
//   zv-winpeer serve <class> <title>
//       Creates a top-level window and prints "ready <handle>". Each message it receives is
//       printed as "msg <number> <wParam> <lParam>" (WM_COPYDATA as "copydata <size> <first
//       byte>", answered with the size). The registered "ZvPeer-Echo" is answered by posting
//       "ZvPeer-Echoed" with the same lParam to the window in wParam. A client that registers
//       with "Zorvane-ClientAdd" (its window in wParam) is answered, as the theater answers, with
//       a now-playing snapshot: 15,492 bytes, dwData 0, play-state code 1, playing, and this
//       window's title as the song title. Ends on "ZvPeer-Quit" or when its standard input
//       closes; on "TerminateZorvane" it ends at once with exit code 0, printing nothing, as
//       the system's programs do.
//   zv-winpeer serve <class> <title> active|dialog
//       The same, its window the active one ("active"), or with a second top-level window
//       "TfrmDialog" owned by it that is the active one ("dialog"), as a window's dialog is.
//   zv-winpeer client <class> <title>
//       Creates a top-level window, registers it as a now-playing client by broadcasting
//       "Zorvane-ClientAdd" and prints "ready <handle>". Each snapshot it is sent is printed as
//       "snapshot <size> <dwData> <sender> <play-state code> <playing> <title>" (the title read
//       up to its zero within its field), other WM_COPYDATA as "copydata <size>". Leaves with
//       "Zorvane-ClientRemove" when its standard input closes.
//   zv-winpeer copydata <class> <size>
//       Sends WM_COPYDATA of <size> bytes (each 0x5A) to the first window of that class and
//       prints "answer <result>"; exit code 1 when no answer came.
//   zv-winpeer post <class>|broadcast <message name> <wParam>
//       Posts the registered message; exit code 1 when it could not be posted.
//   zv-winpeer flood <class> <count>
//       Posts "ZvPeer-Flood" <count> times as fast as it can, wParam counting from 0 and lParam
//       its process id; prints "refused <n>" (the posts PostMessage reported as not sent) and
//       exits with 1 when there were any.

#include "platform/win/messages.h"
#include "platform/win/peer_link.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>

#include <unistd.h>

using namespace win;

namespace {

constexpr int kSnapshotSize = 15492;
constexpr int kPlayStateCode = 8;
constexpr int kPlaying = 16;
constexpr int kTitle = 104;
constexpr int kTitleWidth = 1025;

// Runs the Qt event loop until standard input closes.
int runUntilStdinCloses()
{
    QSocketNotifier stdinGone(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinGone, &QSocketNotifier::activated, [] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

void answerWithSnapshot(HWND self, HWND client)
{
    QByteArray snapshot(kSnapshotSize, '\0');
    snapshot[kPlayStateCode] = 1;
    snapshot[kPlaying] = 1;
    const QByteArray title = GetWindowText(self).toUtf8().left(kTitleWidth - 1);
    snapshot.replace(kTitle, title.size(), title);
    COPYDATASTRUCT cds;
    cds.cbData = kSnapshotSize;
    cds.lpData = snapshot.constData();
    const bool answered = SendMessageTimeout(client, WM_COPYDATA, self, reinterpret_cast<LPARAM>(&cds),
                                             kPeerSendTimeoutMs, nullptr);
    std::printf("snapshot sent %llu %d\n", static_cast<unsigned long long>(client), answered ? 1 : 0);
    std::fflush(stdout);
}

int client(const QString& cls, const QString& title)
{
    const UINT clientAdd = RegisterWindowMessage(QStringLiteral("Zorvane-ClientAdd"));
    const UINT clientRemove = RegisterWindowMessage(QStringLiteral("Zorvane-ClientRemove"));
    const HWND h = CreateWindow(cls, title, [](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg != WM_COPYDATA)
            return 0;
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
        if (cds->cbData != kSnapshotSize) {
            std::printf("copydata %u\n", cds->cbData);
        } else {
            const char* bytes = static_cast<const char*>(cds->lpData);
            const QByteArray text(bytes + kTitle, static_cast<int>(qstrnlen(bytes + kTitle, kTitleWidth)));
            std::printf("snapshot %u %llu %llu %d %d %s\n", cds->cbData,
                        static_cast<unsigned long long>(cds->dwData), static_cast<unsigned long long>(w),
                        bytes[kPlayStateCode], bytes[kPlaying], text.constData());
        }
        std::fflush(stdout);
        return 1;
    });
    ShowWindow(h, SW_SHOW);
    win::detail::FlushPublishedWindows();
    std::printf("ready %llu\n", static_cast<unsigned long long>(h));
    std::fflush(stdout);
    PostMessage(HWND_BROADCAST, clientAdd, h, 0);
    const int rc = runUntilStdinCloses();
    PostMessage(HWND_BROADCAST, clientRemove, h, 0);
    DestroyWindow(h);
    return rc;
}

HWND findByClass(const QString& cls)
{
    HWND found = 0;
    EnumWindows(
        [&](HWND h, LPARAM) {
            if (GetClassName(h) == cls) {
                found = h;
                return false;
            }
            return true;
        },
        0);
    return found;
}

int serve(const QString& cls, const QString& title, const QString& focus = {})
{
    static const UINT echo = RegisterWindowMessage(QStringLiteral("ZvPeer-Echo"));
    static const UINT echoed = RegisterWindowMessage(QStringLiteral("ZvPeer-Echoed"));
    static const UINT quit = RegisterWindowMessage(QStringLiteral("ZvPeer-Quit"));
    static const UINT clientAdd = RegisterWindowMessage(QStringLiteral("Zorvane-ClientAdd"));
    static const UINT terminate = RegisterWindowMessage(QStringLiteral("TerminateZorvane"));
    const HWND h = CreateWindow(cls, title, [](HWND self, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_COPYDATA) {
            const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
            const int first = cds->cbData ? static_cast<const unsigned char*>(cds->lpData)[0] : -1;
            std::printf("copydata %u %d\n", cds->cbData, first);
            std::fflush(stdout);
            return cds->cbData;
        }
        if (msg == echo) {
            PostMessage(static_cast<HWND>(w), echoed, 0, l);
            return 0;
        }
        if (msg == quit)
            QCoreApplication::quit();
        if (msg == terminate)
            ::_exit(0);
        std::printf("msg %u %llu %lld\n", msg, static_cast<unsigned long long>(w), static_cast<long long>(l));
        std::fflush(stdout);
        if (msg == clientAdd && w != self)
            answerWithSnapshot(self, static_cast<HWND>(w));
        return 0;
    });
    ShowWindow(h, SW_SHOW);
    HWND dialog = 0;
    if (focus == QLatin1String("active")) {
        SetWindowActive(h, true);
    } else if (focus == QLatin1String("dialog")) {
        dialog = CreateWindow(QStringLiteral("TfrmDialog"), QStringLiteral("Dialog"),
                              [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        SetWindowOwner(dialog, h);
        ShowWindow(dialog, SW_SHOW);
        SetWindowActive(dialog, true);
    }
    // The test reads this process's windows as soon as it sees the line.
    win::detail::FlushPublishedWindows();
    std::printf("ready %llu\n", static_cast<unsigned long long>(h));
    std::fflush(stdout);
    const int rc = runUntilStdinCloses();
    if (dialog)
        DestroyWindow(dialog);
    DestroyWindow(h);
    return rc;
}

int flood(const QString& cls, int count)
{
    const HWND h = findByClass(cls);
    const UINT msg = RegisterWindowMessage(QStringLiteral("ZvPeer-Flood"));
    if (!h || !msg)
        return 2;
    int refused = 0;
    for (int i = 0; i < count; ++i)
        refused += PostMessage(h, msg, static_cast<WPARAM>(i), ::getpid()) ? 0 : 1;
    std::printf("refused %d\n", refused);
    return refused == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("serve"))
        return serve(args[2], args[3]);
    if (args.size() == 5 && args[1] == QLatin1String("serve"))
        return serve(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == QLatin1String("client"))
        return client(args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("copydata")) {
        const HWND h = findByClass(args[2]);
        QByteArray bytes(args[3].toInt(), 'Z');
        COPYDATASTRUCT cds;
        cds.cbData = static_cast<std::uint32_t>(bytes.size());
        cds.lpData = bytes.constData();
        LRESULT result = 0;
        if (!h
            || !SendMessageTimeout(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), kPeerSendTimeoutMs,
                                   &result))
            return 1;
        std::printf("answer %lld\n", static_cast<long long>(result));
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("post")) {
        const HWND h = args[2] == QLatin1String("broadcast") ? HWND_BROADCAST : findByClass(args[2]);
        const UINT msg = RegisterWindowMessage(args[3]);
        return (h && msg && PostMessage(h, msg, args[4].toULongLong(), 0)) ? 0 : 1;
    }
    if (args.size() == 4 && args[1] == QLatin1String("flood"))
        return flood(args[2], args[3].toInt());
    std::fprintf(stderr, "usage: zv-winpeer serve|client|copydata|post|flood ...\n");
    return 2;
}
