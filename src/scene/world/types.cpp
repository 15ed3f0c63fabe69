/*
 * Registers the scene's behaviours and the walk's data types with the reflection system, under the
 * names that scripts use. Two functions describe the city and the walking figures, and the lambda
 * of `kTypes` calls both and adds the map camera itself. The compiler checks the member pointers
 * but not the strings beside them, so renaming a C++ member leaves its registered name as it was,
 * while editing a string changes what scripts have to write.
 */
#include "platform/reflect/type.h"
#include "scene/world/home_input.h"
#include "scene/world/map_camera.h"
#include "scene/world/role_show.h"

namespace quorlen {
namespace {

void DescribeCity(Types& types) {
  types.Add<HomeItem, Behaviour>("HomeItem")
      .About("Marks a building of the city, a child of \"Main City/zhucheng/bulidings\" with a `BoxCollider`.")
      .Field<&HomeItem::FormName>("FormName")
      .Doc("The building's name, which the `HomeInput`'s callbacks get; no two alike.");
  // Each `Doc` belongs to the `Field` or `Method` just before it. For a method with parameters,
  // the braces name them in order, as with the four of `Init`, so a changed signature needs its
  // list changed too.
  types.Add<HomeInput, Behaviour>("HomeInput")
      .About(
          "Runs a city from a full-screen panel of a window, whose pointer events the window's module hands on. The "
          "scene must hold \"Main Camera\" and the buildings in \"Main City/zhucheng/bulidings\" when it is added.")
      .Field<&HomeInput::sky_mat_array>("sky_mat_array")
      .Doc("The sky's materials, which turn with the camera's skybox.")
      .Field<&HomeInput::sky_rot_speed>("sky_rot_speed")
      .Doc("Degrees a second that the sky turns.")
      .Field<&HomeInput::origin_pos>("origin_pos")
      .Doc("Where the camera starts, and where `CloseForm` flies it back to.")
      .Field<&HomeInput::def_look_pos>("def_look_pos")
      .Doc("The point that the camera looks at from `origin_pos`.")
      .Field<&HomeInput::move_range_x>("move_range_x")
      .Doc("The least and the most x that a drag leaves the camera at.")
      .Field<&HomeInput::move_range_z>("move_range_z")
      .Doc("The least and the most z that a drag leaves the camera at.")
      .Field<&HomeInput::ease_move_type>("ease_move_type")
      .Field<&HomeInput::ease_rot_type>("ease_rot_type")
      .Field<&HomeInput::move_focus_time>("move_focus_time")
      .Field<&HomeInput::rot_focus_time>("rot_focus_time")
      .Field<&HomeInput::look_degree>("look_degree")
      .Doc("The angles, from the side and from above, in degrees, at which a flight looks at a building.")
      .Field<&HomeInput::look_distance>("look_distance")
      .Doc("How far from a building a flight ends, in building sizes.")
      .Field<&HomeInput::drag_move_speed>("drag_move_speed")
      .Doc("How fast the camera catches up with a drag.")
      .Field<&HomeInput::drag_speed_ratio>("drag_speed_ratio")
      .Doc("Pixels of a drag for each world unit that the camera moves.")
      .Method<&HomeInput::Init>("Init")
      .Doc(
          "`checkForm(name)` hears a tap on a building, `showForm(name)` the end of `OpenForm`'s flight, and "
          "`formNameSet(name, position)` each building's name tag every frame, from the panel's bottom left, or "
          "(-200, -200, -200) where it should not show. `rawimg` is the transform of a `RawImage` that shows a still "
          "picture while the city is hidden.",
          {"checkForm", "showForm", "formNameSet", "rawimg"})
      .Method<&HomeInput::SetCityActive>("SetCityActive")
      .Doc("Shows the city and takes input, or hides it behind the still picture.", {"active"})
      .Method<&HomeInput::OpenForm>("OpenForm")
      .Doc("Flies the camera to the building `name`, with the event system off on the way, then calls `showForm`.",
           {"name"})
      .Method<&HomeInput::CloseForm>("CloseForm")
      .Doc(
          "After `OpenForm`, flies the camera back to `origin_pos`, looking at `def_look_pos`; taps are heard again "
          "when it lands. Does nothing while taps are heard.")
      .Method<&HomeInput::onMouseDragStart>("onMouseDragStart")
      .Doc("The panel's drag began: taps are not heard until it ends.", {"event"})
      .Method<&HomeInput::onMouseDrag>("onMouseDrag")
      .Doc("Moves the camera with the drag, within `move_range_x` and `move_range_z`.", {"event"})
      .Method<&HomeInput::onMouseDragEnd>("onMouseDragEnd")
      .Doc("The panel's drag ended.", {"event"})
      .Method<&HomeInput::onPointerClick>("onPointerClick")
      .Doc("Finds the building under the pointer (the mouse's, without an event) and calls `checkForm` with it.",
           {"event"})
      .Method<&HomeInput::CanPointClickCheck>("CanPointClickCheck")
      .Doc("Whether a tap would be heard now: not during a drag, a flight or while the city is hidden.");
}

// The two data types are plain structs with a constructor, so scripts can build them; the figure
// and its manager are behaviours and are added with that base instead.
void DescribeWalks(Types& types) {
  // `VisitFields` lists the same five names for reading files, and a new field has to be added in
  // both places to reach files and scripts alike. Figures share these objects through `stayDic`,
  // so a changed `stayTime` counts from the next step, but a changed `pathIndex` does not move the
  // pause, because the map's key was taken in `Begin`.
  types.Add<StayAction>("RoleAction.StayAction")
      .Constructor<>()
      .Property<&StayAction::pathIndex>("pathIndex")
      .Property<&StayAction::stayTime>("stayTime")
      .Property<&StayAction::aniName>("aniName")
      .Property<&StayAction::doRotate>("doRotate")
      .Property<&StayAction::rotTarget>("rotTarget");
  // Only `Begin` reads a path. It copies the points and turns `moveSpeed` into durations, 6 units
  // at speed 2 taking 3 seconds, so later changes to the path do not reach a figure, except
  // through the pauses they share.
  types.Add<PathAction>("RoleAction.PathAction")
      .Constructor<>()
      .Property<&PathAction::name>("name")
      .Property<&PathAction::moveSpeed>("moveSpeed")
      .Property<&PathAction::aniName>("aniName")
      .Property<&PathAction::pathList>("pathList")
      .Property<&PathAction::stayList>("stayList");
  // `scriptName` is the one input, and `Begin` fills the rest. `pathList`, `pathRotList` and
  // `timeList` must keep the same length and `nowPathIndex` must stay below it: a fifth point
  // added to `pathList` alone, against four durations, makes `Advance` return at once and the
  // figure stands still.
  types.Add<RoleShowData, Behaviour>("RoleAction.RoleShowData")
      .Field<&RoleShowData::scriptName>("scriptName")
      .Property<&RoleShowData::ani>("ani")
      .Property<&RoleShowData::walkAniName>("walkAniName")
      .Property<&RoleShowData::nowPathIndex>("nowPathIndex")
      .Property<&RoleShowData::passTime>("passTime")
      .Property<&RoleShowData::pathList>("pathList")
      .Property<&RoleShowData::pathRotList>("pathRotList")
      .Property<&RoleShowData::timeList>("timeList")
      .Property<&RoleShowData::stayDic>("stayDic");
  // `arrayLength` is the count found in `Created`; the fixed step goes by the list itself.
  types.Add<RoleShowManger, Behaviour>("RoleAction.RoleShowManger")
      .Property<&RoleShowManger::roleShowActions>("roleShowActions")
      .Property<&RoleShowManger::arrayLength>("arrayLength");
}

// Nothing else calls the two functions above, so a new group of types has to be called from this
// lambda to be registered.
const TypeModule kTypes([](Types& types) {
  DescribeCity(types);
  DescribeWalks(types);
  // `_mapRoot` and `_borderOffset` are read once, in `Created`, and later changes do not move the
  // limits; the sizes and sensitivities are read at each use. `isDisable` stops drags and pinches,
  // but not `SetPos` or `SetMovePos`. `SetPos` calls back before it returns, `SetMovePos` only
  // when its flight completes, and a call made during another flight drops its callback.
  types.Add<MapCamera, Behaviour>("MapCamera")
      .Field<&MapCamera::_mapRoot>("_mapRoot")
      .Field<&MapCamera::_borderOffset>("_borderOffset")
      .Field<&MapCamera::_selectOrthographicSize>("_selectOrthographicSize")
      .Field<&MapCamera::_minOrthographicSize>("_minOrthographicSize")
      .Field<&MapCamera::drogSensetivity>("drogSensetivity")
      .Field<&MapCamera::zoomSensetivity>("zoomSensetivity")
      .Field<&MapCamera::isDisable>("isDisable")
      .Method<&MapCamera::SetPos>("SetPos")
      .Method<&MapCamera::SetMovePos>("SetMovePos")
      .Method<&MapCamera::Drag>("Drag");
});

}  // namespace
}  // namespace quorlen
