-- Points the guide at the tutorial's button, clicks in its hole as a player would, and checks that the click went
-- through to the button and that the guide heard a press, a release and a click.
local Input, UIHelper = Client.Input, Client.UIHelper

local function click(rect)
  local point = UIHelper.UICamera:WorldToScreenPoint(rect:TransformPoint(rect.rect.center))
  Input.ReportMouseMove(Client.Vector2(point.x, point.y))
  Input.ReportMouseButton(0, true)
  Input.ReportMouseButton(0, false)
end

Client.CoroutineHelper.StartCoroutine(function()
  local ok, problem = xpcall(function()
    local tutorial = UIHelper.Open("guide.Tutorial")
    coroutine.yield(0.5)  -- its template loads in the background
    local button = tutorial.RectTransform:Find("Claim")
    local guide = UIHelper.Open("guide.Guide")
    guide.LuaTable.target = button:GetComponent(Client.Image)
    coroutine.yield(1)
    click(button)
    coroutine.yield(0.2)
    assert(tutorial.LuaTable.claimed, "the click did not reach the button")
    assert(table.concat(guide.LuaTable.heard, " ") == "0 1 2", table.concat(guide.LuaTable.heard, " "))
    assert(guide.State == Client.UIFormState.Close, "the guide is still open")
    UIHelper.Open("guide.Guide")  -- again, for the picture
    coroutine.yield(1)
  end, debug.traceback)
  if not ok then Client.Log.Error(problem) end
  Client.Application.Quit(ok and 0 or 1)
end)
