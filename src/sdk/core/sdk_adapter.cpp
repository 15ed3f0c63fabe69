/*
 * Keeps an adapter's listeners in the order they were added and hands each result to them in that
 * order.
 */
#include "sdk/core/sdk_adapter.h"

#include <algorithm>

namespace quorlen {

void SDKAdapter::RemoveListeener(const SDKAllCallback& callback) {
  const auto found = std::ranges::find(_onAllCallback, callback);
  if (found != _onAllCallback.end()) _onAllCallback.erase(found);
}

void SDKAdapter::AddListeener(const SDKAllCallback& callback) {
  // Duplicates are kept: a callback added twice is called twice, and takes two removals.
  if (callback) _onAllCallback.push_back(callback);
}

void SDKAdapter::ForAllCallback(const std::string& api, SDKResult result) {
  // Listeners that keep adding listeners would otherwise never let the delivery end.
  constexpr size_t kMostAddedMeanwhile = 1000;
  // With 3 listeners at the start, at most 1003 calls are made.
  const size_t limit = _onAllCallback.size() + kMostAddedMeanwhile;
  // One result object serves every listener, so a change made by one is seen by those after it.
  const auto shared = std::make_shared<SDKResult>(std::move(result));
  for (size_t i = 0; i < std::min(_onAllCallback.size(), limit); ++i) {
    LogErrors([&] { _onAllCallback[i](api, shared); });
  }
}

void SDKAdapter::KeepAs(std::string_view objectName) {
  SetName(std::string(objectName));
  Owner().KeepAcrossScenes();
}

}  // namespace quorlen
