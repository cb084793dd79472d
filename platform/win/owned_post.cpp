#include "platform/win/owned_post.h"

#include "platform/win/window_table.h"

namespace win {

using namespace detail;

namespace {

// The posted object until a window procedure takes it; frees it when dropped untaken.
class TOwnedPayload {
public:
    TOwnedPayload(void* object, std::function<void(void*)> deleter)
        : object_(object), deleter_(std::move(deleter))
    {}
    ~TOwnedPayload()
    {
        if (object_ && deleter_)
            deleter_(object_);
    }
    TOwnedPayload(const TOwnedPayload&) = delete;
    TOwnedPayload& operator=(const TOwnedPayload&) = delete;

    void* Release()
    {
        void* object = object_;
        object_ = nullptr;
        return object;
    }

private:
    void* object_;
    std::function<void(void*)> deleter_;
};

}  // namespace

bool PostOwnedMessage(HWND hwnd, UINT msg, WPARAM wParam, void* object, std::function<void(void*)> deleter)
{
    auto payload = std::make_shared<TOwnedPayload>(object, std::move(deleter));
    WindowRecord w;
    if (hwnd == HWND_BROADCAST || msg == WM_COPYDATA || !IsLocalHandle(hwnd) || !FindLocalWindow(hwnd, w))
        return false;
    return QueuePosted(w.owner, [hwnd, msg, wParam, payload] {
        // The owner thread runs this and alone destroys its windows: the window found here is
        // still there for the call.
        if (!HasWindowProc(hwnd))
            return;
        CallWindowProcOf(hwnd, msg, wParam, reinterpret_cast<LPARAM>(payload->Release()));
    });
}

}  // namespace win
