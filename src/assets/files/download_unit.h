#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/event.h"

namespace quorlen {

enum class DownloaderState { Unknown, Downloading, Redownloading, Done, NetworkError, HttpError, IoError };

// The record of one download. It transfers nothing: whoever does drives it. The end of the main VM drops its handlers.
class DownloadUnit {
 public:
  using Text = std::optional<std::string>;
  using ProgressHandler = Event<float>::Handler;
  using ErrorHandler = Event<const Text&>::Handler;

  explicit DownloadUnit(Text url);
  DownloadUnit(Text url, const ProgressHandler& onProgress, const Action& onComplete, const ErrorHandler& onError);
  virtual ~DownloadUnit() = default;

  const Text& Url() const { return _url; }
  // None in a unit that was made without handlers, until it fails or is reset.
  const Text& ErrorText() const { return _error; }
  bool IsComplete() const { return _isComplete; }
  bool IsDone() const { return _isDone; }
  float Progress() const { return _progress; }
  // Raises `OnProgress` when the value is new.
  void SetProgress(float progress);

  void Complete();
  void SetError(Text message);
  // The progress and the lengths stay.
  void ResetState();

  // -1, 0 or 1: by priority and then by id, the lower first.
  static int Compare(const DownloadUnit& x, const DownloadUnit& y);
  int CompareTo(const DownloadUnit& other) const { return Compare(*this, other); }

  int32_t Id = 0;
  int32_t Priority = 0;
  int64_t ContentLength = 0;
  int64_t CurrentLength = 0;
  Event<float> OnProgress;
  Event<> OnComplete;
  Event<const Text&> OnError;

 private:
  Text _url, _error;
  float _progress = 0;
  bool _isComplete = false, _isDone = false;
  Subscription _vmEnding;
};

// A download that is kept in memory.
class DownloadBuffUnit final : public DownloadUnit {
 public:
  using DownloadUnit::DownloadUnit;

  const std::optional<std::string>& Buff() const { return _buff; }
  void SetBuffer(std::optional<std::string> data) { _buff = std::move(data); }

 private:
  std::optional<std::string> _buff;
};

// A download to a file.
class DownloadFileUnit final : public DownloadUnit {
 public:
  DownloadFileUnit(Text url, Text path) : DownloadUnit(std::move(url)), Path(std::move(path)) {}
  DownloadFileUnit(Text url, Text path, const ProgressHandler& onProgress, const Action& onComplete,
                   const ErrorHandler& onError)
      : DownloadUnit(std::move(url), onProgress, onComplete, onError), Path(std::move(path)) {}

  bool Equals(const DownloadFileUnit* other) const { return other && other->Path == Path; }

  Text Path;
};

}  // namespace quorlen
