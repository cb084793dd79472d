#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// A handler slot of an element: a callable with an identity (code and object), because the
// element system compares handlers ("is this OnMouseDown the registry's IgnoreEvent", "is the
// region handler the same method of the same object"), which plain std::function cannot do.
// An empty handler counts as not set.
template <typename R, typename... Args>
class TMethod {
public:
    TMethod() = default;

    // A member function of an object: equal to every handler made for the same method and object.
    template <auto Method, typename T>
    static TMethod Of(T* object)
    {
        return TMethod(tagOf<Method>(), object,
                       [object](Args... args) { return (object->*Method)(args...); });
    }
    // A free function: equal to every handler made for the same function.
    template <auto Function>
    static TMethod Of()
    {
        return TMethod(tagOf<Function>(), nullptr, [](Args... args) { return Function(args...); });
    }
    // Any callable; equal only to copies of this handler.
    template <typename F>
    static TMethod From(F callable)
    {
        return TMethod(freshTag(), nullptr, std::function<R(Args...)>(std::move(callable)));
    }

    explicit operator bool() const { return code_ != nullptr; }
    R operator()(Args... args) const { return function_(args...); }
    // The same code (method or function), whatever the object.
    bool SameCode(const TMethod& other) const { return code_ == other.code_; }
    friend bool operator==(const TMethod& a, const TMethod& b)
    {
        return a.code_ == b.code_ && a.object_ == b.object_;
    }

private:
    TMethod(const void* code, const void* object, std::function<R(Args...)> function)
        : code_(code), object_(object), function_(std::move(function))
    {}

    template <auto Key>
    static const void* tagOf()
    {
        static const char tag = 0;
        return &tag;
    }
    static const void* freshTag()
    {
        // Distinct values that are never dereferenced, one per handler made from a callable; far
        // below any address a static tag can have.
        static std::atomic<std::uintptr_t> next {1};
        return reinterpret_cast<const void*>(next.fetch_add(1));
    }

    const void* code_ = nullptr;
    const void* object_ = nullptr;
    std::function<R(Args...)> function_;
};
