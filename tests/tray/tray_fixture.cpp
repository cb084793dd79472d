#include "tests/tray/tray_fixture.h"

#include "foundation/process/environment.h"
#include "platform/vcl/tray_icon.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"

#include <QCoreApplication>

namespace zv::test {

void TrayFixture::SetUp()
{
    vcl::UseRecordingTrayIcons(true);
    vcl::TTrayIcon::SetRecordedTrayAvailable(true);
    clock_ = std::make_unique<vcl::FakeClock>(100000);
    InitEnvironment(true, {QCoreApplication::applicationFilePath()});
    // A global that outlives the form; a song left by one test would otherwise be seen by the
    // next.
    gTrayNowPlaying.Clear();
}

void TrayFixture::TearDown()
{
    // The form goes first, while the windows, globals and clock it was working with still exist.
    tray_.reset();
    // Each window's callback writes into its record, so the windows are destroyed before the
    // records.
    for (const auto& s : standIns_)
        win::DestroyWindow(s->hwnd);
    standIns_.clear();
    serveQueued();
    FreeGlobals();
    clock_.reset();
}

TfrmZorvaneTray& TrayFixture::tray()
{
    if (!tray_)
        tray_ = std::make_unique<TfrmZorvaneTray>();
    return *tray_;
}

win::HWND TrayFixture::standIn(const QString& cls, const QString& title, bool visible)
{
    // Held by pointer so that the record keeps its address, which the callback captures, when
    // standIns_ grows.
    auto s = std::make_unique<StandIn>();
    StandIn* raw = s.get();
    raw->hwnd = win::CreateWindow(cls, title, [raw](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) {
        raw->got.push_back({msg, w, l});
        return win::LRESULT(0);
    });
    if (visible)
        win::ShowWindow(raw->hwnd, win::SW_SHOW);
    standIns_.push_back(std::move(s));
    return raw->hwnd;
}

void TrayFixture::serveQueued()
{
    // Repeated because serving one event can queue another.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

std::vector<Posted> TrayFixture::messagesTo(win::HWND window)
{
    serveQueued();
    for (const auto& s : standIns_)
        if (s->hwnd == window)
            return s->got;
    // An unknown window gives the same empty list as one that got nothing.
    return {};
}

std::vector<win::WPARAM> TrayFixture::codesTo(win::HWND window)
{
    std::vector<win::WPARAM> codes;
    for (const Posted& p : messagesTo(window))
        if (p.msg == gWmMessage)
            codes.push_back(p.wParam);
    return codes;
}

win::LRESULT TrayFixture::sendSnapshot(const TCommandRecord& record)
{
    // A local is enough: SendMessage returns only after the form has handled the data.
    win::COPYDATASTRUCT data;
    data.cbData = TCommandRecord::kSize;
    data.lpData = record.data();
    return win::SendMessage(tray().Handle(), win::WM_COPYDATA, 0, reinterpret_cast<win::LPARAM>(&data));
}

TCommandRecord TrayFixture::playing(int playState)
{
    TCommandRecord r;
    r.SetByte(TCommandRecord::kPlayStateEvent, std::uint8_t(playState));
    r.SetByte(TCommandRecord::kPlaying, 1);
    r.SetInt32(TCommandRecord::kRating, -2);
    r.SetInt32(TCommandRecord::kVolume, 80);
    r.SetText(TCommandRecord::kSongTitle, QStringLiteral("Blue Train"));
    r.SetText(TCommandRecord::kSongArtist, QStringLiteral("John Coltrane"));
    r.SetText(TCommandRecord::kAlbumName, QStringLiteral("Blue Train LP"));
    r.SetText(TCommandRecord::kAlbumKey, QStringLiteral("coltrane-blue-train"));
    return r;
}

}  // namespace zv::test
