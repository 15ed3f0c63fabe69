/*
 * Registers the editing view as a camera whose `isOpen` reads `Editing::IsOn`.
 */
#include "platform/editing/editing_view.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<EditingView, Camera>("Engine.EditingView").Property<&Editing::IsOn>("isOpen");
});

}  // namespace
}  // namespace quorlen
