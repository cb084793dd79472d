/*
 * Builds the status text and hands it to each messenger window found at that moment. The window
 * search is shared: one caller only asks whether it found something, the other sends to each
 * result.
 */
#include "theater/window/exports/msn_now_playing.h"

#include "platform/win/messages.h"
#include "platform/win/window.h"

#include <string>
#include <vector>

namespace {

const QString kMessengerClass = QStringLiteral("MsnMsgrUIManager");
constexpr std::uint64_t kNowPlayingData = 0x547;
constexpr qsizetype kFieldLength = 40;

std::vector<win::HWND> messengerWindows()
{
    std::vector<win::HWND> windows;
    win::EnumWindows(
        [&windows](win::HWND hwnd, win::LPARAM) {
            if (win::GetClassName(hwnd) == kMessengerClass)
                windows.push_back(hwnd);
            // The walk never stops early, since all windows of the class are wanted.
            return true;
        },
        0);
    return windows;
}

}  // namespace

QString MsnNowPlayingText(const QString& artist, const QString& album, const QString& title)
{
    const QString zero = QStringLiteral("\\0");
    // Title goes before artist, to fill {0} and {1} in that order. Title "Song", artist "Band" and
    // album "Disc" give \0Music\01\0{0} - {1}\0Song\0Band\0Disc\0WMContentID.
    return zero + QStringLiteral("Music") + zero + QStringLiteral("1") + zero + QStringLiteral("{0} - {1}")
        + zero + title.left(kFieldLength) + zero + artist.left(kFieldLength) + zero + album.left(kFieldLength)
        + zero + QStringLiteral("WMContentID");
}

bool IsMsnMessengerRunning()
{
    return !messengerWindows().empty();
}

int SendMsnNowPlaying(const QString& artist, const QString& album, const QString& title)
{
    const QString text = MsnNowPlayingText(artist, album, title);
    // The text with its terminating zero.
    const std::u16string buffer = text.toStdU16String();
    win::COPYDATASTRUCT data;
    data.dwData = kNowPlayingData;
    // The size is in bytes, not characters: a text of 60 characters gives (60 + 1) * 2 = 122.
    data.cbData = std::uint32_t((buffer.size() + 1) * sizeof(char16_t));
    data.lpData = buffer.c_str();
    const std::vector<win::HWND> windows = messengerWindows();
    // SendMessage returns only after the window has handled the message, so data and buffer may be
    // locals.
    for (win::HWND hwnd : windows)
        win::SendMessage(hwnd, win::WM_COPYDATA, 0, reinterpret_cast<win::LPARAM>(&data));
    return int(windows.size());
}
