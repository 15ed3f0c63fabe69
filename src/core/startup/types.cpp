/*
 * Registers `AppStartup` with its saved script name, its free fields and its two static methods.
 */
#include "core/startup/app_startup.h"
#include "platform/reflect/type.h"

namespace quorlen {

// Being a member, this can name the protected `_startScriptName`, which the lambda below could
// not.
void AppStartup::Describe(Type<AppStartup>& type) {
  type.Saved<&AppStartup::_startScriptName>("_startScriptName")
      .Field<&AppStartup::auth_key>("auth_key")
      .Field<&AppStartup::uid>("uid")
      .Field<&AppStartup::sid>("sid")
      .Field<&AppStartup::extraInfo>("extraInfo")
      .Method<&AppStartup::GetIP>("GetIP")
      .Method<&AppStartup::QuitGame>("QuitGame");
}

namespace {

const TypeModule kTypes([](Types& types) { types.Add<AppStartup, Behaviour>("AppStartup"); });

}  // namespace
}  // namespace quorlen
