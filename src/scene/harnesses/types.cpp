/*
 * Registers the benches and the members that can be reached by name. The two commands of
 * `FightTest` are the special case: they go in through a setter and cannot be read back.
 */
#include "platform/reflect/type.h"
#include "scene/harnesses/harnesses.h"

namespace quorlen {
namespace {

// One setter serves both commands, with the member pointer chosen at compile time.
template <auto command>
void SetCommand(FightTest& test, std::string text) {
  test.*command = std::move(text);
}

// Stands in as the getter, so reading `BuffStr` gives null even just after it was set.
std::nullptr_t WriteOnly(FightTest&) { return nullptr; }

const TypeModule kTypes([](Types& types) {
  types.Add<FightTest, Behaviour>("FightTest")
      .Field<&FightTest::Parents>("Parents")
      .Property<&WriteOnly, &SetCommand<&FightTest::_buffStr>>("BuffStr")
      .Property<&WriteOnly, &SetCommand<&FightTest::_skiStr>>("SkiStr")
      .Method<&FightTest::OnClickCreateBuff>("OnClickCreateBuff")
      .Method<&FightTest::OnClickCreateSki>("OnClickCreateSki");
  types.Add<JobForFight, Behaviour>("JobForFight");
  types.Add<TestAtlas, Image>("TestAtlas");
  types.Add<TestGameStart, Behaviour>("TestGameStart").Field<&TestGameStart::canvas>("canvas");
  types.Add<TestPosition, Behaviour>("TestPosition")
      .Field<&TestPosition::point>("point")
      .Field<&TestPosition::center>("center")
      .Field<&TestPosition::change>("change")
      .Field<&TestPosition::target>("target")
      .Method<&TestPosition::GetCenterPoint>("GetCenterPoint");
});

}  // namespace
}  // namespace quorlen
