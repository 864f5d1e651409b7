// Object identity and weak references.
//
// Every scene object and component is an Object. A Ref<T> is the only way to hold on to one across
// frames: it reads as empty once its target is removed, so "if (bullet)" asks whether it still exists.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace ws {

class Object;

// Shared between an object and every Ref to it; the object clears it when it goes away.
struct Lifeline {
    Object* target = nullptr;
};

class Object {
  public:
    Object() : life_(std::make_shared<Lifeline>(Lifeline{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->target = nullptr; }

    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }
    bool alive() const { return life_->target != nullptr; }

  protected:
    // Called by the owner when the object is removed but its memory is kept a little longer.
    void cutLifeline() { life_->target = nullptr; }

  private:
    std::shared_ptr<Lifeline> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->lifeline() : nullptr), ptr_(p) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return (life_ && life_->target) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::shared_ptr<Lifeline> life_;
    T* ptr_ = nullptr;
};

}  // namespace ws
