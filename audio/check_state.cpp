#include "audio/check_state.h"

#include "foundation/threads/list_thread.h"
#include "platform/win/owned_post.h"

#include <memory>

void PostCheckState(TAudioDevice* deck, int kind, bass::DWORD stream, const QString& fileName)
{
    const win::HWND window = NotifyWindow();
    if (window == 0)
        return;
    // Owned, so an item still queued when the window or its thread's queue goes away (the program
    // ends between a report and the next pump) is freed with the message.
    win::PostOwnedMessage(window, kResultMessage, kDeckState,
                          std::make_unique<TCheckStateInfo>(TCheckStateInfo {deck, kind, fileName, stream}));
}
