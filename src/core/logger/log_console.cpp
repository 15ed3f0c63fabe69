#include "core/logger/log_console.h"

#include <algorithm>

#include "core/logger/log_widgets.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/event_system.h"

namespace quorlen {
namespace {

using namespace log_widgets;

constexpr float kRowHeight = 24, kBarHeight = 30, kGap = 6;
constexpr float kDetailShare = 0.35f;
// Laying out a text costs by its length, shown or not.
constexpr size_t kMaxRowBytes = 400, kMaxDetailBytes = 16 << 10;

// Cuts between characters.
std::string_view Head(std::string_view text, size_t bytes) {
  while (bytes > 0 && bytes < text.size() && (text[bytes] & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

}  // namespace

void LogConsole::Created() {
  Owner().KeepAcrossScenes();
  _engineLog = Log::OnMessage().Subscribe([this](const LogMessage& message) { Append(message); });
  BuildWindow();
}

void LogConsole::Enabled() {
  if (_canvas) _canvas->SetActive(true);
}

void LogConsole::LateUpdate() {
  if (!_canvas) return;
  if (!EventSystem::Current()) _canvas->GetOrAddComponent<EventSystem>();
  if (_window->IsActiveSelf()) ShowRowsInView();
}

void LogConsole::Disabled() {
  if (_canvas) _canvas->SetActive(false);
}

void LogConsole::Destroyed() {
  _engineLog.Reset();
  if (_canvas) _canvas->DestroyImmediate();
}

LogConsole::Filter LogConsole::FilterOf(LogType type) {
  return type == LogType::Log ? kLog : type == LogType::Warning ? kWarn : kError;
}

void LogConsole::Append(const LogMessage& message) {
  if (_passes[FilterOf(message.type)]) _listed.push_back(_logs.size());
  _logs.push_back({LogClock::now(), message});
}

void LogConsole::Refilter() {
  _listed.clear();
  for (size_t entry = 0; entry < _logs.size(); ++entry) {
    if (_passes[FilterOf(_logs[entry].message.type)]) _listed.push_back(entry);
  }
}

void LogConsole::Clear() {
  _logs.clear();
  _listed.clear();
  for (Row& row : _rows) row.entry = kNoEntry;
}

std::string LogConsole::LineOf(size_t entry, std::string_view condition) const {
  constexpr std::string_view kTags[] = {WHITE, YELLOW, RED};
  const auto& [time, message] = _logs[entry];
  return fmt::format("{} - {}:{} - {}", entry, MinuteTime(time, ':', 4), kTags[FilterOf(message.type)], condition);
}

// The controls hold the console by `Ref`: a script can carry one out of the window.
void LogConsole::BuildWindow() {
  const Ref<LogConsole> self = this;
  _canvas = SceneObject::Create("Canvas", &GetTransform());
  _canvas->SetActive(IsEnabled());
  Canvas& canvas = *_canvas->AddComponent<Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingLayerName("UI");
  canvas.sortingOrder = std::numeric_limits<int16_t>::max();
  _canvas->AddComponent<GraphicRaycaster>();
  RectTransform& screen = canvas.GetRectTransform();
  screen.Stretch();

  RectTransform& opener = AddButton(screen, "log", [self] { self->Show(true); });
  opener.SetInsetAndSize(0, 0, 60);
  opener.SetInsetAndSize(1, 0, 30);
  _opener = opener.Owner();

  RectTransform& window = AddPanel(screen, "Window", {0.11f, 0.12f, 0.15f, 0.96f});
  window.Anchor(Vector2(0.1f), Vector2(0.9f), Vector2(0), Vector2(0));
  _window = window.Owner();
  RectTransform& title = AddRect(window, "Title");
  title.SetInsetAndSize(1, 0, kBarHeight);
  MakeLabel(title, "日志", Alignment::MiddleCenter);
  RectTransform& bar = AddRect(window, "Toolbar");
  bar.SetInsetAndSize(1, kBarHeight, kBarHeight);
  BuildToolbar(bar);

  RectTransform& body = AddRect(window, "Body");
  body.Anchor(Vector2(0), Vector2(1), Vector2(kGap), {-kGap, -2 * kBarHeight - kGap});
  _list = AddScrollView(body, "List");
  _detail = AddScrollView(body, "Detail");
  _detail->GetRectTransform().Anchor(Vector2(0), {1, kDetailShare}, Vector2(0), {0, -kGap});
  _stack = MakeLabel(*_detail->content, "", Alignment::UpperLeft);
  _stack->SetHorizontalOverflow(Text::HorizontalOverflow::Wrap);
  _stack->SetVerticalOverflow(Text::VerticalOverflow::Overflow);
  _stack->Owner().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  ShowDetail(kNoEntry);
  Show(true);
}

void LogConsole::BuildToolbar(RectTransform& bar) {
  const Ref<LogConsole> self = this;
  float left = kGap;
  const auto place = [&](RectTransform& control, float width) {
    control.SetInsetAndSize(0, left, width);
    left += width + kGap;
  };
  place(AddButton(bar, "关闭", [self] { self->Show(false); }), 60);
  for (const auto& [caption, which] : {std::pair("log", kLog), {"warn", kWarn}, {"error", kError}}) {
    const auto changed = [self, filter = which](bool isOn) {
      self->_passes[filter] = isOn;
      self->Refilter();
    };
    place(AddToggle(bar, caption, changed), 76);
  }
  place(AddButton(bar, "清除", [self] { self->Clear(); }), 60);
  place(AddButton(bar, "关闭详细", [self] { self->ShowDetail(kNoEntry); }), 90);
}

void LogConsole::AddRow() {
  Text& label = MakeLabel(AddRect(*_list->content, "Row"), "", Alignment::MiddleLeft);
  label.Owner().AddComponent<Button>()->onClick.Add(
      [self = Ref(this), row = _rows.size()] { self->ShowDetail(self->_rows[row].entry); });
  _rows.push_back({label, kNoEntry});
}

void LogConsole::Show(bool isShow) {
  _window->SetActive(isShow);
  _opener->SetActive(!isShow);
}

void LogConsole::ShowDetail(size_t entry) {
  const bool shown = entry != kNoEntry;
  std::string text;
  if (shown) text = LineOf(entry, _logs[entry].message.text) + '\n' + _logs[entry].message.stackTrace;
  _stack->SetText(std::string(Head(text, kMaxDetailBytes)));
  _detail->content->SetAnchoredPosition({_detail->content->AnchoredPosition().x, 0});
  _detail->Owner().SetActive(shown);
  _list->GetRectTransform().SetAnchorMin({0, shown ? kDetailShare : 0});
}

// A line keeps its row for as long as it is in view, so scrolling sets the text of the new lines only.
void LogConsole::ShowRowsInView() {
  constexpr int kMaxRows = 500;
  RectTransform& content = *_list->content;
  const float height = static_cast<float>(_listed.size()) * kRowHeight, room = _list->viewport->GetRect().height;
  content.SetSize(1, height);
  const size_t first = ToInt(Clamp(content.AnchoredPosition().y, 0, std::max(height - room, 0.0f)) / kRowHeight);
  while (std::ssize(_rows) < ToInt(Clamp(room / kRowHeight, 0, kMaxRows)) + 2) AddRow();

  for (size_t line = first; line < first + _rows.size(); ++line) {
    Row& row = _rows[line % _rows.size()];
    const size_t entry = line < _listed.size() ? _listed[line] : kNoEntry;
    const bool changed = std::exchange(row.entry, entry) != entry;
    row.label->Owner().SetActive(entry != kNoEntry);
    if (entry == kNoEntry) continue;
    row.label->GetRectTransform().SetInsetAndSize(1, static_cast<float>(line) * kRowHeight, kRowHeight);
    if (!changed) continue;
    const std::string_view head = Head(_logs[entry].message.text, kMaxRowBytes);
    row.label->SetText(LineOf(entry, head.substr(0, head.find('\n'))));
  }
}

}  // namespace quorlen
