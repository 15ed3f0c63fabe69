-- Opens the quest log, scrolls to the thirtieth quest, clicks its row and checks what was bound and chosen.
local Input, UIHelper = Client.Input, Client.UIHelper

Client.CoroutineHelper.StartCoroutine(function()
  local ok, problem = xpcall(function()
    local quests = UIHelper.Open("quest.Quests")
    coroutine.yield(0.5)
    quests.LuaTable.show(30)
    coroutine.yield(0.2)
    local list = quests.RectTransform:Find("List/Viewport/Content"):GetComponent(Client.DynamicInfinityListRender)
    local row
    for _, item in pairs(list.Items) do
      if item.Index == 29 then row = item end
    end
    assert(row, "the thirtieth quest is not bound")
    local text = row.transform:Find("Label"):GetComponent(Client.Text).text
    assert(text == "Quest 30", text)
    local rect = row:GetComponent(Client.RectTransform)
    local point = UIHelper.UICamera:WorldToScreenPoint(rect:TransformPoint(rect.rect.center))
    Input.ReportMouseMove(Client.Vector2(point.x, point.y))
    Input.ReportMouseButton(0, true)
    Input.ReportMouseButton(0, false)
    coroutine.yield(0.2)
    assert(quests.LuaTable.chosen == "Quest 30", tostring(quests.LuaTable.chosen))
  end, debug.traceback)
  if not ok then Client.Log.Error(problem) end
  Client.Application.Quit(ok and 0 or 1)
end)
