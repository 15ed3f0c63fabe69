#include "platform/device/programs.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

struct Desktop {};

const TypeModule kTypes([](Types& types) { types.Add<Desktop>("Engine.Desktop").Method<&OpenUrl>("OpenUrl"); });

}  // namespace
}  // namespace quorlen
