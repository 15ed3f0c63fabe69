/*
 * Makes static Java calls through one bridge that all adapters share, starting the Java runtime
 * from the packaged settings when the first call needs it.
 */
#include "sdk/core/sdk_base_behaviour.h"

#include "core/app/packet_load_setting.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"

namespace quorlen {
namespace {

std::shared_ptr<JavaBridge> StartJava() {
  const PacketLoadSetting& settings = PacketLoadSetting::Packaged();
  std::string classPath;
  // Entries are relative to the application's folder: "a.jar:b.jar" becomes both paths under that
  // folder, joined by a colon again.
  for (const std::string& entry : Split(settings.JavaClassPath, ':')) {
    classPath += (classPath.empty() ? "" : ":") + JoinPath(Application::AppFolder(), entry);
  }
  return JavaBridge::StartVm(JoinPath(Application::AppFolder(), settings.JavaHome), classPath);
}

}  // namespace

JavaValue SDKBaseBehaviour::CallSdkAPI(const std::string& javaClassName, const std::string& apiName,
                                       const std::vector<JavaValue>& args) {
  // If the start raises, the current bridge stays unset, and the next call tries again.
  if (!JavaBridge::current) JavaBridge::current = StartJava();
  return JavaBridge::current->CallStatic(javaClassName, apiName, args);
}

}  // namespace quorlen
