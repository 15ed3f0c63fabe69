#pragma once

#include <string_view>

#include "platform/script/call_stack.h"

namespace quorlen {

// Versions, and the files that hold them in a build.
class BuildUtils {
 public:
  static constexpr std::string_view PackageNameFileName = "package_name.bytes";
  static constexpr std::string_view AppVersionFileName = "app_version.bytes";
  static constexpr std::string_view ResVersionFileName = "res_version.bytes";
  static constexpr std::string_view NoticeVersionFileName = "notice_version.bytes";
  static constexpr std::string_view AssetBundlesSizeFileName = "assetbundls_size.bytes";
  static constexpr std::string_view UpdateNoticeFileName = "update_notice.bytes";

  // Whether the target is newer, by the first three dotted parts. False where one has fewer, or a part that is no
  // integer; that goes to the error collector.
  static bool CheckIsNewVersion(std::string_view sourceVersion, std::string_view targetVersion,
                                const CallStack& stack = CallStack::Here());
};

}  // namespace quorlen
