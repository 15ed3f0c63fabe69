-- Opens the town, taps the inn as a player would, and checks that the window heard it.
local Input = Client.Input

Client.CoroutineHelper.StartCoroutine(function()
  local ok, problem = xpcall(function()
    local town = Client.UIHelper.Open("town.Town")
    coroutine.yield(0.5)
    local inn = Client.SceneObject.Find("Main City/zhucheng/bulidings/Inn").transform
    local point = Client.Camera.main:WorldToScreenPoint(inn:TransformPoint(Client.Vector3(0, 4, 0)))
    Input.ReportMouseMove(Client.Vector2(point.x, point.y))
    Input.ReportMouseButton(0, true)
    Input.ReportMouseButton(0, false)
    coroutine.yield(0.2)
    local said = town.RectTransform:Find("Said"):GetComponent(Client.Text).text
    assert(said == "Tapped: Inn", said)
  end, debug.traceback)
  if not ok then Client.Log.Error(problem) end
  Client.Application.Quit(ok and 0 or 1)
end)
