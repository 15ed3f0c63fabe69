#pragma once

#include <optional>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/script/handles.h"

namespace quorlen {

// The main scene's shell. It starts the services and the main VM, runs the start script, and passes the Escape key and
// the application's end on to the two functions that script returns.
class AppStartup : public Behaviour {
 public:
  // Logs every address of this machine, and gives the last; empty when it has none.
  static std::string GetIP();
  static void QuitGame();

  // A file on the disk to run in place of the start script.
  static inline std::optional<std::string> scriptFile;

  // Free for the scripts' use.
  std::string auth_key;
  int uid = 0;
  int sid = 0;
  std::string extraInfo;

  static void Describe(Type<AppStartup>& type);

 protected:
  void Created() override;
  void FirstFrame() override { RunScript(); }
  void Destroyed() override;
  virtual void RunScript();

  std::string _startScriptName;

 private:
  void Update() override;
  void InstallQuitGuard() const;
  void CallQuitCallback();

  double timeStartCount = 0;
  ScriptFunction _onQuitGame;
  ScriptFunction _onClickEsc;
  Subscription _quitting;
};

}  // namespace quorlen
