#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/logger/log_text.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

class RectTransform;
class ScrollRect;
class Text;

// The in-game log window, over everything else: it lists every line that the engine log gets while it exists. Only the
// rows in view have objects, so a frame costs the same however long the list is.
class LogConsole : public Behaviour {
 public:
  static constexpr std::string_view RED = "[<color=#FF0000>ERROR</color>]";
  static constexpr std::string_view YELLOW = "[<color=#FFFF00>WARN</color>]";
  static constexpr std::string_view WHITE = "[<color=#A0A0A0>LOG</color>]";

 private:
  enum Filter { kLog, kWarn, kError, kFilterCount };
  struct Entry {
    LogClock::time_point time;
    LogMessage message;
  };
  struct Row {
    Ref<Text> label;
    size_t entry;
  };
  static constexpr size_t kNoEntry = -1;

  void Created() override;
  void Enabled() override;
  void LateUpdate() override;
  void Disabled() override;
  void Destroyed() override;

  static Filter FilterOf(LogType type);
  void Append(const LogMessage& message);
  void Refilter();
  void Clear();
  std::string LineOf(size_t entry, std::string_view condition) const;

  void BuildWindow();
  void BuildToolbar(RectTransform& bar);
  void AddRow();
  void Show(bool isShow);
  void ShowDetail(size_t entry);
  void ShowRowsInView();

  std::deque<Entry> _logs;
  std::vector<size_t> _listed;  // the entries that pass the filters
  std::array<bool, kFilterCount> _passes{true, true, true};
  Subscription _engineLog;

  Ref<SceneObject> _canvas, _opener, _window;
  Ref<ScrollRect> _list, _detail;
  Ref<Text> _stack;
  std::vector<Row> _rows;
};

}  // namespace quorlen
