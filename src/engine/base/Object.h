#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace Engine {

class Object;
class Type;
template <class T>
class TypeBuilder;

namespace Detail {

/// What the references to one object share. It outlives the object for as long as any of them does.
struct Anchor {
    Object* live = nullptr;
    uint32_t refs = 0;
    bool hasBody = true;
    bool counted = false;
    bool queued = false;
};

void Abandon(Anchor* anchor) noexcept;
[[noreturn]] void ThrowDead(bool wasSet);

}  // namespace Detail

/// Anything with an identity that Lua or a `Ref` can hold. Main thread only.
///
/// An object ends when it is destroyed or when its last `Ref` goes, but its memory is freed only between frames.
/// So `this`, and any pointer or reference taken during a frame, stays safe whatever a callback does in the
/// meantime. Whatever is kept longer must be a `Ref`. Destructors must not reach for other objects.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    bool IsAlive() const { return m_anchor->live != nullptr; }
    uint32_t refCount() const { return m_anchor->refs; }

    /// Frees the objects that have ended. The frame calls it last of all.
    static void FreeEnded();
    /// How many objects have been made and not yet freed.
    static size_t Population();

protected:
    /// Ends the object at once: every `Ref` to it reads empty from now on. An override tidies up, then calls this.
    virtual void End();

private:
    template <class T>
    friend class Ref;
    friend const Type& TypeOf(const Object& object);

    Detail::Anchor* m_anchor;
    mutable const Type* m_type = nullptr;
};

/// A counted reference that reads empty once its target has been destroyed. Using an empty one throws.
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    template <std::derived_from<T> U>
    Ref(U* object) : Ref(object ? static_cast<const Object*>(object)->m_anchor : nullptr) {}
    template <std::derived_from<T> U>
    Ref(U& object) : Ref(&object) {}
    template <std::derived_from<T> U>
    Ref(const Ref<U>& other) : Ref(other.m_anchor) {}
    Ref(const Ref& other) : Ref(other.m_anchor) {}
    Ref(Ref&& other) noexcept : m_anchor(std::exchange(other.m_anchor, nullptr)) {}

    ~Ref() {
        if (m_anchor && --m_anchor->refs == 0) Detail::Abandon(m_anchor);
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(m_anchor, other.m_anchor);
        return *this;
    }

    /// Hands a new object over to its references.
    static Ref Adopt(std::unique_ptr<T> object) {
        Ref ref(object.release());
        ref.m_anchor->counted = true;
        return ref;
    }

    /// The target, or null when there is none or it has been destroyed.
    T* Get() const { return m_anchor ? static_cast<T*>(m_anchor->live) : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this) Detail::ThrowDead(m_anchor != nullptr);
        return *static_cast<T*>(m_anchor->live);
    }
    explicit operator bool() const { return m_anchor && m_anchor->live; }

    /// The target as a `U`, or null when it is none.
    template <class U>
    U* As() const {
        return dynamic_cast<U*>(Get());
    }

    /// Tells targets apart, also after their destruction.
    const void* identity() const { return m_anchor; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return m_anchor == other.m_anchor;
    }
    bool operator==(const Object* object) const { return object ? m_anchor == object->m_anchor : !*this; }
    std::strong_ordering operator<=>(const Ref& other) const {
        return std::compare_three_way()(m_anchor, other.m_anchor);
    }

private:
    template <class U>
    friend class Ref;

    explicit Ref(Detail::Anchor* anchor) : m_anchor(anchor) {
        if (m_anchor) ++m_anchor->refs;
    }

    Detail::Anchor* m_anchor = nullptr;
};

/// Makes an object that lives for as long as it is referred to.
template <class T, class... Args>
Ref<T> New(Args&&... args) {
    return Ref<T>::Adopt(std::make_unique<T>(std::forward<Args>(args)...));
}

/// Holds process-wide state that is never torn down, so that it can be used in any order while the process exits.
template <class T>
class Immortal {
public:
    Immortal() { std::construct_at(&m_value); }
    template <class First, class... Rest>
    explicit Immortal(First&& first, Rest&&... rest) {
        std::construct_at(&m_value, std::forward<First>(first), std::forward<Rest>(rest)...);
    }
    ~Immortal() {}
    T& operator*() { return m_value; }
    T* operator->() { return &m_value; }

private:
    union {
        T m_value;
    };
};

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& ref) const noexcept { return std::hash<const void*>()(ref.identity()); }
};
