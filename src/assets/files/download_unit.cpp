#include "assets/files/download_unit.h"

#include "lua/host/lua_service.h"

namespace quorlen {

DownloadUnit::DownloadUnit(Text url)
    : _url(std::move(url)), _vmEnding(LuaService::OnUninitBefore.Subscribe([this] {
        OnProgress.Clear();
        OnComplete.Clear();
        OnError.Clear();
      })) {}

DownloadUnit::DownloadUnit(Text url, const ProgressHandler& onProgress, const Action& onComplete,
                           const ErrorHandler& onError)
    : DownloadUnit(std::move(url)) {
  OnProgress.Add(onProgress);
  OnComplete.Add(onComplete);
  OnError.Add(onError);
  ResetState();
}

void DownloadUnit::SetProgress(float progress) {
  if (std::exchange(_progress, progress) != progress) OnProgress.Raise(progress);
}

void DownloadUnit::Complete() {
  _isComplete = _isDone = true;
  OnComplete.Raise();
}

void DownloadUnit::SetError(Text message) {
  _isDone = true;
  _error = message;
  OnError.Raise(message);
}

void DownloadUnit::ResetState() {
  _isComplete = _isDone = false;
  _error = "";
}

int DownloadUnit::Compare(const DownloadUnit& x, const DownloadUnit& y) {
  const auto order = std::pair(x.Priority, x.Id) <=> std::pair(y.Priority, y.Id);
  return (order > 0) - (order < 0);
}

}  // namespace quorlen
