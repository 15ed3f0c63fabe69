/*
 * Registers the badge, the badge list and its entry type for reflection, under the names that
 * lookups use.
 */
#include "lua/redpoint/lua_red_point.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  // `lt` is read-only here, since the badge sets it in `Init` and clears it in `SetDestroy`.
  types.Add<LuaRedPoint, Behaviour>("LuaRedPoint")
      .Field<&LuaRedPoint::_script>("_script")
      .Field<&LuaRedPoint::_name>("_name")
      .ReadOnly<&LuaRedPoint::lt>("lt")
      .Method<&LuaRedPoint::Init>("Init")
      .Method<&LuaRedPoint::SetAwake>("SetAwake")
      .Method<&LuaRedPoint::DoShow>("DoShow")
      .Method<&LuaRedPoint::SetDestroy>("SetDestroy");

  using List = LuaRedPointList;
  types.Add<List, Behaviour>("LuaRedPointList")
      .Field<&List::_script>("_script")
      .Field<&List::_redPointNameList>("_redPointNameList")
      .Field<&List::_doAwake>("_doAwake")
      .Method<&List::Init>("Init");
  // The entry is a plain value, so it gets a constructor.
  types.Add<List::RedPoint>("LuaRedPointList.RedPoint")
      .Constructor<>()
      .Field<&List::RedPoint::_name>("_name")
      .Field<&List::RedPoint::_target>("_target");
});

}  // namespace
}  // namespace quorlen
