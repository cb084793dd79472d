#pragma once

// Deck-state items: what a deck, its syncs, its output procedure and the engine's update
// thread report to the window thread. Each is posted to the notify window as the internal
// result message with kind kDeckState; the window hands it to TAudioManager::HandleCheckState,
// which frees it. Without a notify window (studio mode) nothing is posted.

#include <QString>

#include "platform/bass/bass.h"
#include "platform/win/win_types.h"

class TAudioDevice;

// wParam of the internal result message for a deck-state item.
inline constexpr win::WPARAM kDeckState = 30;

enum TCheckStateKind : int {
    kCheckPosition = 1,  // position check of a playing deck (update thread, every 500 ms)
    kCheckEnded = 3,  // the file ended and nothing was queued
    kCheckNearEnd = 4,  // two seconds before the end of the file
    kCheckSwitched = 5,  // the deck moved on to its queued stream (carried with its file name)
    kCheckFadePoint = 6,  // the fade-over point was reached
};

class TCheckStateInfo {
public:
    TAudioDevice* Deck = nullptr;
    int Kind = 0;
    QString FileName;
    bass::DWORD Stream = 0;  // the stream the item speaks of; 0 for position checks
};

// Creates the item and posts it; any thread. The item is freed when it cannot be posted or when
// the message is dropped untaken.
void PostCheckState(TAudioDevice* deck, int kind, bass::DWORD stream, const QString& fileName);
