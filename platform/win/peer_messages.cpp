#include "platform/win/peer_messages.h"

namespace win::detail {

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

struct Range {
    UINT first;
    UINT last;
};

// The plain (unregistered) messages that cross, each with the reason it must. Everything else
// below 0xC000 stays in its process: the private messages carry object pointers in lParam
// (WM_USER + 250 results, the synchronisation message 0x8FFF, WM_USER + 100 rows, WM_USER + 400).
//
// | message              | who addresses it to another process                                  |
// |----------------------|-----------------------------------------------------------------------|
// | WM_COPYDATA          | a second start hands its command record to the studio; the theater    |
// |                      | pushes its now-playing record to the mini player and the tray; the    |
// |                      | MSN now-playing text (only its bytes travel, never the pointer)       |
// | WM_CLOSE             | the tray's "Close all" closes the studio and the theater windows      |
// | WM_QUIT              | the theater closes CD Art Display when it closes itself               |
// | WM_HOTKEY            | outside senders run the theater's window commands (wParam: command)   |
// | WM_APPCOMMAND        | the keyboard-hook library delivers media keys pressed while another   |
// |                      | program has the focus (lParam: command, device and keys, numbers)     |
// | WM_USER+10..WM_USER+14 | CD Art Display's commands to the theater and its registration (a   |
// |                      | window handle and a message number: numbers, not pointers)            |
constexpr Range kPlainCrossing[] = {
    {WM_COPYDATA, WM_COPYDATA}, {WM_CLOSE, WM_CLOSE},           {WM_QUIT, WM_QUIT},
    {WM_HOTKEY, WM_HOTKEY},     {WM_APPCOMMAND, WM_APPCOMMAND}, {WM_USER + 10, WM_USER + 14},
};

}  // namespace

bool CrossesProcesses(UINT msg)
{
    if (msg >= kFirstRegistered && msg <= kLastRegistered)
        return true;
    for (const Range& r : kPlainCrossing) {
        if (msg >= r.first && msg <= r.last)
            return true;
    }
    return false;
}

}  // namespace win::detail
