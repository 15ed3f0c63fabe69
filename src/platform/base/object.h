#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace quorlen {

template <class T>
class Type;
class Object;

// What an object shares with its `Ref`s, and what they keep when it is gone.
struct Lifeline {
  Object* object;
  std::atomic<int> holders = 1;

  void Hold() { holders.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};

// Something that the engine owns: a scene object, a component or an asset. Others hold it through a `Ref`. Its memory
// is freed only between frames, so a handler may destroy the object that is calling it. Main thread only.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& Name() const = 0;
  virtual void SetName(std::string name) = 0;

  // Above 0, and never given to another object.
  int InstanceId() const { return _instanceId; }
  bool IsAlive() const { return _stage != Stage::Dead; }
  // True from the start of its destruction.
  bool IsDying() const { return _stage != Stage::Living; }
  int RefCount() const { return _lifeline->holders - 1; }

  // Destroys it at the end of the frame.
  void Destroy();
  virtual void DestroyImmediate();

  // How many objects exist, and how many were ever made.
  static int LiveCount();
  static int MadeCount();
  // The frame loop's two steps: carry out `Destroy` calls, and free what is dead.
  static void DestroyPending();
  static void FreeDead();

 protected:
  Object();
  virtual ~Object();

  // The two halves of destruction, for objects that do work in between. `BeginDying` is false if it had begun.
  bool BeginDying();
  void Die();
  // Makes the `Ref`s of `old` refer to this object, and ends `old`.
  void Succeed(Object& old);

 private:
  template <class T>
  friend class Ref;
  enum class Stage : char { Living, Dying, Dead };

  Lifeline* _lifeline;
  int _instanceId;
  Stage _stage = Stage::Living;
};

[[noreturn]] void ThrowMissingObject(bool destroyed);

// Refers to an engine object without owning it: false once the object is destroyed, and using it then throws. `T` may
// also be an interface that the object implements. Any thread may copy or drop one.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(U* object) : Ref(object ? LifelineOf(*object) : nullptr, 0) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(U& object) : Ref(LifelineOf(object), 0) {}
  template <class U>
  requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other) : Ref(other._lifeline, 0) {}
  Ref(const Ref& other) : Ref(other._lifeline, 0) {}
  Ref(Ref&& other) noexcept : _lifeline(std::exchange(other._lifeline, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(_lifeline, other._lifeline);
    return *this;
  }
  ~Ref() {
    if (_lifeline) _lifeline->Release();
  }

  explicit operator bool() const { return _lifeline && _lifeline->object; }

  // Null when there is no living object. Do not keep the pointer beyond the current call.
  T* Get() const {
    Object* object = _lifeline ? _lifeline->object : nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(object);
    } else {
      return dynamic_cast<T*>(object);
    }
  }
  T& operator*() const {
    if (!*this) ThrowMissingObject(_lifeline != nullptr);
    return *Get();
  }
  T* operator->() const { return &**this; }

  // The same object as a `U`; none when it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(*this && dynamic_cast<U*>(_lifeline->object) ? _lifeline : nullptr, 0);
  }

  // Equal for `Ref`s to one object, also after its end; null for a `Ref` that never had one.
  const void* Identity() const { return _lifeline; }
  friend bool operator==(const Ref& a, const Ref& b) { return a._lifeline == b._lifeline; }

 private:
  template <class U>
  friend class Ref;

  Ref(Lifeline* lifeline, int) : _lifeline(lifeline) {
    if (_lifeline) _lifeline->Hold();
  }

  template <class U>
  static Lifeline* LifelineOf(U& object) {
    if constexpr (std::is_base_of_v<Object, U>) {
      return static_cast<Object&>(object)._lifeline;
    } else {
      return dynamic_cast<Object&>(object)._lifeline;
    }
  }

  Lifeline* _lifeline = nullptr;
};

template <std::derived_from<Object> T>
Ref(T*) -> Ref<T>;
template <std::derived_from<Object> T>
Ref(T&) -> Ref<T>;

}  // namespace quorlen

template <class T>
struct std::hash<quorlen::Ref<T>> {
  size_t operator()(const quorlen::Ref<T>& ref) const noexcept { return std::hash<const void*>()(ref.Identity()); }
};
