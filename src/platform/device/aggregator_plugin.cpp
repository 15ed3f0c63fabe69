#include "platform/device/aggregator_plugin.h"

#include "platform/base/log.h"
#include "platform/base/threads.h"

namespace quorlen {
namespace {

constexpr const char* kMissing = "no aggregator plug-in is installed";

class MissingPlugin final : public AggregatorPlugin {
 public:
  void SetListener(Ref<AggregatorListener> listener) override { _listener = std::move(listener); }

  void Init() override { Answer(&AggregatorListener::onInitFailed, std::string(kMissing)); }
  // Nobody was asked, so nobody agreed or refused. What fails is the start that waits for the answer.
  void ShowPrivacy() override { Init(); }
  void Login() override { Answer(&AggregatorListener::onLoginFailed, std::string(kMissing)); }
  void Pay(const AggregatorOrder& order, const AggregatorRole&) override {
    Answer(&AggregatorListener::onPayFailed, AggregatorPayment{.cpOrderId = order.cpOrderId.value_or("")});
  }

  // A listener has no way to hear of these failures.
  void Logout() override { Refuse("log out"); }
  void CreateRole(const AggregatorRole&) override { Refuse("report a new role"); }
  void EnterGame(const AggregatorRole&) override { Refuse("report a role's entry"); }
  void UpdateRole(const AggregatorRole&) override { Refuse("report a role's change"); }
  void Exit() override { Refuse("leave the channel"); }
  void ExitGame() override { Refuse("end the game through the channel"); }
  bool HasExitDialog() override { return false; }

 private:
  static void Refuse(std::string_view what) { Log::Error("cannot {}: {}", what, kMissing); }

  // In a later frame, so that a listener which tries again does not recurse.
  template <class Argument>
  void Answer(void (AggregatorListener::*callback)(const Argument&), Argument argument) const {
    MainThread::Post([listener = _listener, callback, argument] {
      if (listener) (*listener.*callback)(argument);
    });
  }

  Ref<AggregatorListener> _listener;
};

constinit std::shared_ptr<AggregatorPlugin> installed;

}  // namespace

AggregatorPlugin& AggregatorPlugin::Instance() {
  if (!installed) installed = std::make_shared<MissingPlugin>();
  return *installed;
}

void AggregatorPlugin::Install(std::shared_ptr<AggregatorPlugin> plugin) { installed = std::move(plugin); }

}  // namespace quorlen
