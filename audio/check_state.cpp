#include "audio/check_state.h"

#include "foundation/threads/list_thread.h"
#include "platform/win/messages.h"

void PostCheckState(TAudioDevice* deck, int kind, bass::DWORD stream, const QString& fileName)
{
    const win::HWND window = NotifyWindow();
    if (window == 0)
        return;
    auto* item = new TCheckStateInfo {deck, kind, fileName, stream};
    if (!win::PostMessage(window, kResultMessage, kDeckState, reinterpret_cast<win::LPARAM>(item)))
        delete item;
}
