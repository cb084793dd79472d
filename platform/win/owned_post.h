#pragma once

// Posting an object whose ownership travels with the message. The receiving window procedure
// gets the object in lParam and frees it; whenever the message is dropped instead (the post is
// refused, the window is destroyed while it is still queued, the queue goes away) the object's
// deleter frees it, so a payload never leaks. Any thread; the deleter runs on the thread that
// drops the message (the poster's for a refused post).

#include "platform/win/win_types.h"

#include <functional>
#include <memory>

namespace win {

// Only to a window of this process; false (the object already freed) when the post is refused.
bool PostOwnedMessage(HWND hwnd, UINT msg, WPARAM wParam, void* object, std::function<void(void*)> deleter);

template <typename T>
bool PostOwnedMessage(HWND hwnd, UINT msg, WPARAM wParam, std::unique_ptr<T> object)
{
    return PostOwnedMessage(hwnd, msg, wParam, object.release(), [](void* p) { delete static_cast<T*>(p); });
}

// The receiver's side: takes over the object a PostOwnedMessage carried in lParam.
template <typename T>
std::unique_ptr<T> TakeOwnedObject(LPARAM lParam)
{
    return std::unique_ptr<T>(reinterpret_cast<T*>(lParam));
}

}  // namespace win
