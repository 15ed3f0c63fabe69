/*
 * Defines the messages between the start flow and its window: the flow reports steps, failures and
 * progress, and the window answers with the step to enter next. Each message type inherits a
 * static sender that builds and sends it in one call.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/flow/message_bus.h"

namespace quorlen {

// The base of a message whose fields have these types.
template <class Self, class... Fields>
struct PatchMessage {
  // The leading `{}` initializes the empty base, and the arguments then fill the fields in order.
  // `FoundUpdateFiles::SendEventMessage(3, 2048)` gives `TotalCount` 3 and `TotalSizeBytes` 2048,
  // so the template's types must follow the order of the declared fields.
  static void SendEventMessage(Fields... fields) { MessageBus::Send(Self{{}, std::move(fields)...}); }
};

// What the start flow tells the patch window.
struct PatchEventDefine {
  struct InitializeFailed : PatchMessage<InitializeFailed> {};
  struct PatchStatesChange : PatchMessage<PatchStatesChange, std::string> {
    std::string Tips;  // a localization key
  };
  struct FouceUpdate : PatchMessage<FouceUpdate, std::string> {
    std::string FouceUpdateUrl;
  };
  struct FoundUpdateFiles : PatchMessage<FoundUpdateFiles, int, int64_t> {
    int TotalCount;
    int64_t TotalSizeBytes;
  };
  // The downloader's progress callback points straight at this sender. Neighbouring fields share a
  // type, so swapping two of them would still compile.
  struct DownloadProgressUpdate : PatchMessage<DownloadProgressUpdate, int, int, int64_t, int64_t> {
    int TotalDownloadCount;
    int CurrentDownloadCount;
    int64_t TotalDownloadSizeBytes;
    int64_t CurrentDownloadSizeBytes;
  };
  struct PackageVersionUpdateFailed : PatchMessage<PackageVersionUpdateFailed> {};
  struct PatchManifestUpdateFailed : PatchMessage<PatchManifestUpdateFailed> {};
  struct WebFileDownloadFailed : PatchMessage<WebFileDownloadFailed, std::string, std::string> {
    std::string FileName;
    std::string Error;
  };
};

// What the window answers.
struct UserEventDefine {
  struct UserTryInitialize : PatchMessage<UserTryInitialize> {};
  struct UserBeginDownloadWebFiles : PatchMessage<UserBeginDownloadWebFiles> {};
  struct UserTryUpdatePackageVersion : PatchMessage<UserTryUpdatePackageVersion> {};
  struct UserTryUpdatePatchManifest : PatchMessage<UserTryUpdatePatchManifest> {};
  // Goes back to creating a downloader, not to the download itself.
  struct UserTryDownloadWebFiles : PatchMessage<UserTryDownloadWebFiles> {};
};

}  // namespace quorlen
