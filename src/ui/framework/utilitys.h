#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/behaviour.h"

namespace quorlen {

// Hosts the window framework's routines, hidden and across scene loads.
class CoroutineController : public Behaviour {
 protected:
  void Created() override;
};

// The window framework's routine runner, "[Coroutine]", made on first use.
class Utilitys {
 public:
  // Of the sorting layer and of the object layer that windows use.
  static constexpr std::string_view UISortingLayer = "UI";

  static RoutineHandle StartCoroutine(Routine routine);
  static void StopCoroutine(const RoutineHandle& running);
  static void StopAllCoroutines();
  static void ToEndOfFrame(Action action);
  static Routine ForWaitCoroutines(std::vector<RoutineHandle> routines);

  // Calls `function` with each of the components that is still alive at its turn. One that returns false ends the walk.
  template <class T, class Function>
  static void ForAction(const std::vector<Ref<T>>& components, Function function) {
    for (const Ref<T>& component : components) {
      if (!component) continue;
      if constexpr (std::is_void_v<decltype(function(*component))>) {
        function(*component);
      } else if (!function(*component)) {
        return;
      }
    }
  }

 private:
  static inline Ref<CoroutineController> _coroutineController;
};

}  // namespace quorlen
