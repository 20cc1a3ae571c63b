#pragma once
// A callable stored inside the object, with no heap allocation: lambdas whose captures fit in
// `Capacity` bytes. Tween completions, timer actions and button handlers are stored this way, so
// starting and ending them in steady play does not reach the heap. A callable too big for the
// buffer is a compile error; capture a pointer to a larger state instead.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace qs {

template <typename Signature, std::size_t Capacity = 48>
class InlineFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
    InlineFunction(F&& f) { // NOLINT: converts from any fitting callable, as std::function does
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "callable too large for InlineFunction; capture less");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callable over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<Fn> || std::is_trivially_copyable_v<Fn>);
        if constexpr (std::is_pointer_v<Fn> || std::is_member_function_pointer_v<Fn>) {
            if (f == nullptr) return;
        }
        new (storage) Fn(std::forward<F>(f));
        ops = &OpsFor<Fn>::table;
    }

    InlineFunction(const InlineFunction& other) { CopyFrom(other); }
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops != nullptr; }
    R operator()(Args... args) const {
        return ops->invoke(const_cast<unsigned char*>(storage), std::forward<Args>(args)...);
    }

    void Reset() {
        if (ops) {
            ops->destroy(storage);
            ops = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void* dst, const void* src);
        void (*move)(void* dst, void* src);
        void (*destroy)(void*);
    };
    template <typename Fn>
    struct OpsFor {
        static R Invoke(void* p, Args&&... args) {
            return (*static_cast<Fn*>(p))(std::forward<Args>(args)...);
        }
        static void Copy(void* dst, const void* src) {
            if constexpr (std::is_copy_constructible_v<Fn>) new (dst) Fn(*static_cast<const Fn*>(src));
        }
        static void Move(void* dst, void* src) { new (dst) Fn(std::move(*static_cast<Fn*>(src))); }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops table{&Invoke, &Copy, &Move, &Destroy};
    };

    void CopyFrom(const InlineFunction& other) {
        if (other.ops) {
            other.ops->copy(storage, other.storage);
            ops = other.ops;
        }
    }
    void MoveFrom(InlineFunction& other) {
        if (other.ops) {
            other.ops->move(storage, other.storage);
            ops = other.ops;
            other.Reset();
        }
    }

    alignas(std::max_align_t) unsigned char storage[Capacity];
    const Ops* ops = nullptr;
};

using Action = InlineFunction<void()>;

} // namespace qs
