#pragma once

// For a shared library that carries this layer and is unloaded while its host goes on (the
// remote-control plug-in): what the layer keeps for the whole process outlives every static
// object on purpose (threads ending at process exit still reach it), so an unloaded library
// would leave it behind.

namespace win {

// Frees all of it: the connections to the other programs (their sockets closed), the message
// names, the runtime folder, the thread queues, the window, timer and mutex tables. Only when no
// window, timer, mutex, thread or wait of the layer is left; nothing of the layer may be used
// afterwards.
void ReleaseProcessState();

}  // namespace win
