#pragma once

#include "sdk/core/sdk_args.h"

namespace quorlen {

namespace contracts {

// A marker, unrelated to the service registry's interface of this name.
class IServer {
 public:
  virtual ~IServer() = default;
};

}  // namespace contracts

// How the game drives its channel's SDK, whichever that is. Outcomes reach the listeners. Main thread only.
class ISDK : public contracts::IServer {
 public:
  // Removes the first listener equal to `callback`. Both ignore a null one.
  virtual void RemoveListeener(const SDKAllCallback& callback) = 0;
  virtual void AddListeener(const SDKAllCallback& callback) = 0;

  virtual void Init() = 0;
  virtual void Login() = 0;
  virtual void Logout() = 0;
  // Shows the channel's privacy consent. Most channels have none, and raise.
  virtual void ShowPrivace() = 0;
  // On several channels this ends the application.
  virtual void Uninit() = 0;

  // A second entry to `Pay`.
  virtual void ShowPage(const SDKParams& args) = 0;
  virtual void Pay(const SDKParams& args) = 0;
  virtual void RequestPermissions(const SDKParams& args) = 0;

  virtual void SendCreateRole(const SDKParams& args) = 0;
  virtual void SendLoginRole(const SDKParams& args) = 0;
  virtual void SendUpLevelRole(const SDKParams& args) = 0;
  virtual void UpRoleInfo(const SDKParams& args) = 0;

  virtual bool HasExitGameDialog() = 0;
  virtual void ShowExitGameDialog() = 0;
};

}  // namespace quorlen
