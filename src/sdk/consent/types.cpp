/*
 * Describes the consent panel to the reflection layer: its text as a field, and its click handlers
 * as messages that are found by these names.
 */
#include "platform/reflect/type.h"
#include "sdk/consent/privacy.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<Privacy, Behaviour>("Privacy")
      .Field<&Privacy::lineText>("lineText")
      .Message<&Privacy::OnClickOpenURLYonghu>("OnClickOpenURLYonghu")
      .Message<&Privacy::OnClickOpenYinsi>("OnClickOpenYinsi")
      .Message<&Privacy::OnClickAgree>("OnClickAgree")
      .Message<&Privacy::OnClickNo>("OnClickNo");
});

}  // namespace
}  // namespace quorlen
