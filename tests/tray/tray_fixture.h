#pragma once

// The tray form in the test's process: a recording tray icon, the fake clock, the environment of
// the tray program, stand-in program windows (theater, studio) that record what they are
// posted, and snapshots sent as the theater sends them.

#include "foundation/process/command_record.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/win/win_types.h"
#include "tray/tray_form.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zv::test {

struct Posted {
    win::UINT msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

class TrayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The form, made on first use (after the test has set what it reads at creation).
    TfrmZorvaneTray& tray();
    // A window of the class and title in this process that records each message it gets.
    win::HWND standIn(const QString& cls, const QString& title, bool visible = true);
    win::HWND theater(bool visible = true)
    {
        return standIn(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater"), visible);
    }
    win::HWND studio() { return standIn(QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio")); }
    // The "Zorvane-Message" codes the window got so far (after serving what is queued).
    std::vector<Posted> messagesTo(win::HWND window);
    std::vector<win::WPARAM> codesTo(win::HWND window);
    // Sends the record to the form as WM_COPYDATA; the form's answer.
    win::LRESULT sendSnapshot(const TCommandRecord& record);
    // A snapshot of a playing song.
    static TCommandRecord playing(int playState = 1);
    // Serves the posted messages now queued.
    static void serveQueued();

    std::unique_ptr<vcl::FakeClock> clock_;

private:
    std::unique_ptr<TfrmZorvaneTray> tray_;
    struct StandIn {
        win::HWND hwnd;
        std::vector<Posted> got;
    };
    std::vector<std::unique_ptr<StandIn>> standIns_;
};

}  // namespace zv::test
