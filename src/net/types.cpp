#include "net/networker.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<Networker>("Framework.Network.Networker")
      .Constructor<std::string, int, const Networker::ErrorHandler&>()
      .Property<&Networker::Host>("Host")
      .Property<&Networker::Port>("Port")
      .Property<&Networker::OnError>("OnError")
      .Property<&Networker::IsConnected>("IsConnected")
      .Method<&Networker::Connect>("Connect")
      .Method<&Networker::Write>("Write")
      .Method<&Networker::Close>("Close");
});

}  // namespace
}  // namespace quorlen
