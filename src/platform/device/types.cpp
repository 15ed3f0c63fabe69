/*
 * Registers the desktop and aggregator types for reflection, under names that begin with
 * "Engine.". The work is in a function handed to one static object, so nothing in this code calls
 * it by name.
 */
#include "platform/device/aggregator_plugin.h"
#include "platform/device/programs.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

// Has no members: it gives the free function `OpenUrl` a type to be registered under.
struct Desktop {};

const TypeModule kTypes([](Types& types) {
  types.Add<Desktop>("Engine.Desktop").Method<&OpenUrl>("OpenUrl");

  types.Add<AggregatorUser>("Engine.AggregatorUser")
      .Constructor<>()
      .Property<&AggregatorUser::uid>("uid")
      .Property<&AggregatorUser::name>("name")
      .Property<&AggregatorUser::token>("token");
  types.Add<AggregatorPayment>("Engine.AggregatorPayment")
      .Constructor<>()
      .Property<&AggregatorPayment::orderId>("orderId")
      .Property<&AggregatorPayment::cpOrderId>("cpOrderId")
      .Property<&AggregatorPayment::extra>("extra");

  using Listener = AggregatorListener;
  // Each string repeats its member's name letter for letter. Renaming a member in C++ leaves the
  // registered name as it was, so whoever looks it up by the old text still finds it.
  types.Add<Listener>("Engine.AggregatorListener")
      .Message<&Listener::onInitSuccess>("onInitSuccess")
      .Message<&Listener::onInitFailed>("onInitFailed")
      .Method<&Listener::onLoginSuccess>("onLoginSuccess")
      .Method<&Listener::onSwitchAccountSuccess>("onSwitchAccountSuccess")
      .Message<&Listener::onLoginFailed>("onLoginFailed")
      .Message<&Listener::onLogoutSuccess>("onLogoutSuccess")
      .Message<&Listener::onSucceed>("onSucceed")
      .Message<&Listener::onFailed>("onFailed")
      .Method<&Listener::onPaySuccess>("onPaySuccess")
      .Method<&Listener::onPayFailed>("onPayFailed")
      .Method<&Listener::onPayCancel>("onPayCancel")
      .Message<&Listener::onExitSuccess>("onExitSuccess")
      .Message<&Listener::onPrivaceAgree>("onPrivaceAgree")
      .Message<&Listener::onPrivaceRefuse>("onPrivaceRefuse");
});

}  // namespace
}  // namespace quorlen
