#include "platform/reflect/type.h"
#include "scene/world/home_input.h"
#include "scene/world/map_camera.h"
#include "scene/world/role_show.h"

namespace quorlen {
namespace {

void DescribeCity(Types& types) {
  types.Add<HomeItem, Behaviour>("HomeItem").Field<&HomeItem::FormName>("FormName");
  types.Add<HomeInput, Behaviour>("HomeInput")
      .Field<&HomeInput::sky_mat_array>("sky_mat_array")
      .Field<&HomeInput::sky_rot_speed>("sky_rot_speed")
      .Field<&HomeInput::origin_pos>("origin_pos")
      .Field<&HomeInput::def_look_pos>("def_look_pos")
      .Field<&HomeInput::move_range_x>("move_range_x")
      .Field<&HomeInput::move_range_z>("move_range_z")
      .Field<&HomeInput::ease_move_type>("ease_move_type")
      .Field<&HomeInput::ease_rot_type>("ease_rot_type")
      .Field<&HomeInput::move_focus_time>("move_focus_time")
      .Field<&HomeInput::rot_focus_time>("rot_focus_time")
      .Field<&HomeInput::look_degree>("look_degree")
      .Field<&HomeInput::look_distance>("look_distance")
      .Field<&HomeInput::drag_move_speed>("drag_move_speed")
      .Field<&HomeInput::drag_speed_ratio>("drag_speed_ratio")
      .Method<&HomeInput::Init>("Init")
      .Method<&HomeInput::SetCityActive>("SetCityActive")
      .Method<&HomeInput::OpenForm>("OpenForm")
      .Method<&HomeInput::CloseForm>("CloseForm")
      .Method<&HomeInput::onMouseDragStart>("onMouseDragStart")
      .Method<&HomeInput::onMouseDrag>("onMouseDrag")
      .Method<&HomeInput::onMouseDragEnd>("onMouseDragEnd")
      .Method<&HomeInput::onPointerClick>("onPointerClick")
      .Method<&HomeInput::CanPointClickCheck>("CanPointClickCheck");
}

void DescribeWalks(Types& types) {
  types.Add<StayAction>("RoleAction.StayAction")
      .Constructor<>()
      .Property<&StayAction::pathIndex>("pathIndex")
      .Property<&StayAction::stayTime>("stayTime")
      .Property<&StayAction::aniName>("aniName")
      .Property<&StayAction::doRotate>("doRotate")
      .Property<&StayAction::rotTarget>("rotTarget");
  types.Add<PathAction>("RoleAction.PathAction")
      .Constructor<>()
      .Property<&PathAction::name>("name")
      .Property<&PathAction::moveSpeed>("moveSpeed")
      .Property<&PathAction::aniName>("aniName")
      .Property<&PathAction::pathList>("pathList")
      .Property<&PathAction::stayList>("stayList");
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
  types.Add<RoleShowManger, Behaviour>("RoleAction.RoleShowManger")
      .Property<&RoleShowManger::roleShowActions>("roleShowActions")
      .Property<&RoleShowManger::arrayLength>("arrayLength");
}

const TypeModule kTypes([](Types& types) {
  DescribeCity(types);
  DescribeWalks(types);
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
