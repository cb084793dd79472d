#pragma once

// TWindowPart<T>: an adapter's reference to one object the theater window owns (a part, a view,
// the engine). The window makes its adapters before the parts they host, so the reference is to
// the window's holder of the object: it reads null until the window has made the object and
// again once the window has freed it. An adapter's header lists these references; they are all
// it may touch.

#include <cstddef>
#include <memory>

template <class T>
class TWindowPart {
public:
    // A part the window owns outright.
    TWindowPart(const std::unique_ptr<T>& owned) : owned_(&owned) {}
    // A component of the window (freed with it by the component tree).
    TWindowPart(T* const& component) : component_(&component) {}

    T* get() const { return owned_ != nullptr ? owned_->get() : *component_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const TWindowPart& part, std::nullptr_t) { return part.get() == nullptr; }

private:
    const std::unique_ptr<T>* owned_ = nullptr;
    T* const* component_ = nullptr;
};
