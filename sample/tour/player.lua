-- Plays the sample as a person would: it looks for things on the screen, and works the mouse and the keyboard.
-- Everything here runs inside a routine.
local Input, SceneObject, UIHelper = Client.Input, Client.SceneObject, Client.UIHelper
local PATIENCE_SECONDS, SETTLE_SECONDS = 120, 0.5

local player = {}

-- Called with a name at each sight worth a picture.
function player.look(name) end

-- Patience is counted on the machine's clock: the server and the worker take real time, even when frames are stepped.
local function waitFor(what, find)
  local deadline = os.time() + PATIENCE_SECONDS
  while not find() do
    if os.time() > deadline then error("gave up waiting for " .. what, 2) end
    coroutine.yield()
  end
  return find()
end

local function see(path)
  waitFor(path, function() return SceneObject.Find(path) end)
  coroutine.yield(SETTLE_SECONDS)
  return assert(SceneObject.Find(path), path .. " has gone again")
end

local function seeNoMore(path)
  waitFor("the end of " .. path, function() return not SceneObject.Find(path) end)
end

local function readUntil(path, pattern)
  local label = see(path):GetComponent(Client.Text)
  waitFor(path .. " to say " .. pattern, function() return label.text:find(pattern) end)
end

local function pointOf(path)
  local rect = see(path).transform
  local point = UIHelper.UICamera:WorldToScreenPoint(rect:TransformPoint(rect.rect.center))
  return Client.Vector2(point.x, point.y)
end

-- Presses at `from`, and lets go `offset` further on.
local function drag(from, offset)
  local frames = offset and 8 or 1
  Input.ReportMouseMove(from)
  Input.ReportMouseButton(0, true)
  for frame = 1, frames do
    coroutine.yield()
    if offset then Input.ReportMouseMove(from + Client.Vector2(offset.x, offset.y) * (frame / frames)) end
  end
  Input.ReportMouseButton(0, false)
  coroutine.yield(0.1)
end

local function click(path)
  drag(pointOf(path))
end

local function escape(window)
  Input.ReportKey(Client.Key.Escape, true)
  Input.ReportKey(Client.Key.Escape, false)
  seeNoMore(window)
end

local function expectMove(path, what)
  local transform = see(path).transform
  local before = transform.position
  what()
  coroutine.yield(1.2)
  assert(transform.position ~= before, path .. " has not moved")
end

local MIDDLE = Client.Vector2(Client.Screen.width / 2, Client.Screen.height / 2)

function player.consent()
  see("Privacy")
  player.look("consent")
  click("Privacy/Card/Agree")
  see("common.Dialog")
  player.look("dialog")
  escape("common.Dialog")
end

function player.logIn()
  see("login.Login")
  player.look("login")
  click("login.Login/Card/Enter")
  readUntil("home.Home/Greeting", "Welcome, .* 100 gold")
  click("home.Home/Menu/Collect")
  readUntil("home.Home/Greeting", "110 gold")
  player.look("home")
end

function player.logOut()
  click("home.Home/Leave")
  seeNoMore("home.Home")
end

function player.quit()
  click("home.Home/Menu/Quit")
  error("the game has not quit")
end

-- The log window lies over everything, in screen points.
local function clickOnTop(rect)
  local point = rect:TransformPoint(rect.rect.center)
  drag(Client.Vector2(point.x, point.y))
end

-- Opens the log window, reads a line's details, closes the window, and puts it away.
function player.readTheLog()
  click("home.Home/Menu/Log")
  local window = "[LogConsole]/Canvas/Window/"
  local rows = see(window .. "Body/List/Viewport/Content").transform
  waitFor("the log's second line", function() return rows.childCount > 1 and rows:GetChild(1).gameObject.activeSelf end)
  clickOnTop(rows:GetChild(1))
  readUntil(window .. "Body/Detail/Viewport/Content", "click a line to see all of it\n.*stack traceback")
  player.look("log")
  clickOnTop(see(window .. "Toolbar/关闭").transform)
  seeNoMore(window)
  see("[LogConsole]/Canvas/log")
  SceneObject.Find("[LogConsole]"):Destroy()
end

local function visit(entry, window, what)
  click("home.Home/Menu/" .. entry)
  see(window)
  what()
  escape(window)
end

function player.visitEverything()
  visit("City", "scenes.City", function()
    expectMove("Main Camera", function() drag(MIDDLE, {x = 60, y = 0}) end)
    player.look("city")
    local keep = see("Main City/zhucheng/bulidings/Keep"):GetComponent(Client.BoxCollider)
    drag(Client.Camera.main:WorldToScreenPoint(keep.transform:TransformPoint(keep.center)))
    readUntil("common.Dialog/Card/Title", "Keep")
    click("common.Dialog/Card/Confirm")
    seeNoMore("common.Dialog")
  end)
  visit("Bag", "bag.Bag", function()
    expectMove("bag.Bag/Card/List/Viewport/Content", function() drag(pointOf("bag.Bag/Card/List"), {x = 0, y = 150}) end)
    player.look("bag")
    click("bag.Bag/Card/Help")
    coroutine.yield(1)
    player.look("guide")
    click("bag.Guide/Spot/Hole")
    readUntil("bag.Bag/Card/Details", "Slot 8")
    seeNoMore("bag.Guide")
  end)
  visit("Ranking", "ranking.Ranking", function()
    drag(pointOf("ranking.Ranking/Card/List"), {x = 0, y = 150})
    coroutine.yield(1)
    player.look("ranking")
  end)
  visit("Settings", "settings.Settings", function()
    click("settings.Settings/Card/Music")
    click("settings.Settings/Card/Sparkle")
    coroutine.yield(0.3)
    player.look("settings")
  end)
  visit("World map", "scenes.World", function()
    expectMove("Map Camera", function() drag(MIDDLE, {x = -120, y = 40}) end)
    player.look("world")
    click("scenes.World/Places/All")
  end)
  visit("Battle", "scenes.Battle", function()
    readUntil("scenes.Battle/Status/Label", "Turn 3")
    player.look("battle")
    readUntil("scenes.Battle/Status/Label", "^[VD]")
  end)
end

-- Starts the game, and then `plan`. The program ends with status 1 if that raises.
function player.play(plan)
  local onQuit, onEscape = table.unpack(Client.LuaService.DoFile("main"), 0, 1)
  Client.CoroutineHelper.StartCoroutine(function()
    local finished, problem = xpcall(plan, debug.traceback)
    if not finished then
      pcall(player.look, "failure")
      Client.Log.Error(problem)
    end
    Client.Application.Quit(finished and 0 or 1)
  end)
  return onQuit, onEscape
end

return player
