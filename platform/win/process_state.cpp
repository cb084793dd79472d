/*
 * Frees the layer's process-wide state through each module's own release function.
 */
#include "platform/win/process_state.h"

#include "platform/win/window_table.h"

namespace win {

void ReleaseProcessState()
{
    detail::ReleasePostChannels();
    detail::ReleaseTimers();
    detail::ReleaseMutexHandles();
    detail::ReleaseWindowTable();
    // At most once: this deletes the state behind references that are never reset.
    detail::ReleaseServeState();
    detail::ReleaseMessageNames();
    detail::ReleaseRuntimeFolderCache();
}

}  // namespace win
