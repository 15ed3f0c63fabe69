-- Calls every member of one type with ordinary, missing, wrong, huge, NaN and destroyed arguments. It returns a
-- function that does a part of the work and gives nothing once all is done; frames run in between.
local target = ...
local Signatures, SceneObject = Client.Signatures, Client.SceneObject
local targetName, verbose = tostring(target):match("[^.]+$"), os.getenv("QUORLEN_TYPE")
local CALLS_PER_OVERLOAD = 40
math.randomseed(tonumber(os.getenv("QUORLEN_SEED")) or 1)

-- These end the VM that this script runs in, or start a program.
local SKIPPED = {Startup = targetName == "LuaService", Stopped = true, OpenUrl = true, start_process = true}
local NEVER_ADDED = {AppStartup = true, LuaServiceStarup = true, PatchStart = true}
-- These would look any text up as a host name.
local REACHES_OUT = {Networker = true, HttpHelper = true, AppConst = true, PacketLoadSetting = true}

local NIL, nan, huge = {}, 0 / 0, math.huge
local texts = REACHES_OUT[targetName] and {"", "127.0.0.1", "http://127.0.0.1:1/\0"} or
                  {"", "a", "a/b.c", "module", "12345678", "{0}{1:D9}{", "\0\xff\xe4", ("x"):rep(70000), "Assets/empty.txt"}
local loop = {x = 1}
loop[1] = loop
local plain = {
  NIL, true, false, 0, 1, 2, 3, -1, 255, 0x7fffffff, -0x80000000, math.maxinteger, 0.5, 1e30, 1e-30, huge, -huge, nan,
  {}, {1, 2, 3}, {"a", "b"}, loop, {{x = 1, y = 0, z = 2}, {x = nan, y = huge, z = 0}},
  setmetatable({}, {__index = function() error("index") end}),
  function() end, function(...) return ... end, function() error({}) end,
  Client.ByteBuffer(0), Client.ByteBuffer(8), Client.Transform, Client.Image, Client.Vector3, io.stdout,
  table.unpack(texts),
}
for _, n in ipairs{0, 1, -40, 3e38, nan} do
  for _, make in ipairs{Client.Vector2, Client.Vector3, Client.Vector4, Client.Quaternion, Client.Color, Client.Rect} do
    plain[#plain + 1] = make(n, n, n, n)
  end
end

local function say(name, ...)
  if not verbose then return end
  local words = {}
  for i = 1, select("#", ...) do words[i] = select(2, pcall(tostring, (select(i, ...)))):sub(1, 40) end
  io.stderr:write(targetName, ".", name, "(", table.concat(words, ", "), ")\n")
end

local function add(object, kind)
  local ok, component = pcall(object.AddComponent, object, kind)
  return ok and component or nil
end

-- A camera, a canvas and some ordinary neighbours, made anew for each member.
local stage, objects
local function setStage()
  if Client.IsAlive(stage) then stage:DestroyImmediate() end
  stage = SceneObject("stage")
  local eye, canvas = SceneObject("eye", stage.transform), SceneObject("canvas", stage.transform)
  eye.tag, eye.transform.position = "MainCamera", {z = -10}
  local subject, image, dead = SceneObject("a", canvas.transform), SceneObject("image", canvas.transform), SceneObject()
  local deadImage = add(dead, Client.Image)
  objects = {stage, eye.transform, add(eye, Client.Camera), add(eye, Client.EventSystem), add(canvas, Client.Canvas),
             add(canvas, Client.GraphicRaycaster), add(image, Client.Image), image, image.transform, subject,
             subject.transform, SceneObject("b", subject.transform).transform, dead, dead.transform, deadImage,
             Client.PointerEventData(), Client.Material("UI/Default")}
  dead:DestroyImmediate()
  if NEVER_ADDED[targetName] then return end
  objects[#objects + 1] = add(subject, target)
  objects[#objects + 1] = add(image, target)
end

-- What calls have returned is an argument of later ones: that is how most plain objects come to be.
local results = {}
local function call(name, f, ...)
  say(name, ...)
  for _, value in pairs(table.pack(pcall(f, ...))) do
    if type(value) == "userdata" then
      local own = Signatures.Is(value, target)
      results[(own and "own" or "other") .. math.random(own and 6 or 12)] = value
    end
  end
end

local function candidates(accepts)
  local found = {}
  local function consider(value)
    if value == NIL and accepts(nil) or value ~= NIL and accepts(value) then found[#found + 1] = value end
  end
  for _, value in ipairs(plain) do consider(value) end
  for _, value in ipairs(objects) do consider(value) end
  for i = 1, 12 do
    for _, group in ipairs{"own", "other"} do consider(results[group .. i] or NIL) end
  end
  return found
end

local function pick(list)
  local value = #list > 0 and list[math.random(#list)] or NIL
  if value ~= NIL then return value end
end

local function anything() return true end

local function attackMethod(name, f)
  for overload, arity in pairs(Signatures.Arities(target, name)) do
    local fitting, all = {}, candidates(anything)
    for i = 1, arity do
      fitting[i] = candidates(function(value) return Signatures.Accepts(target, name, overload, i - 1, value) end)
    end
    for round = 1, arity == 0 and 2 or CALLS_PER_OVERLOAD do
      local arguments = {}
      for i = 1, arity do arguments[i] = pick(fitting[i]) end
      if round % 8 == 0 then arguments[math.random(arity)] = pick(all) end
      call(name, f, table.unpack(arguments, 1, round % 20 == 0 and math.random(0, arity) or arity))
      if round % 10 == 0 then coroutine.yield(true) end
    end
  end
end

local function attackProperty(name, static)
  local owners = static and {target} or candidates(function(value) return Signatures.Is(value, target) end)
  local function read(owner) return owner[name] end
  local function write(owner, value) owner[name] = value end
  for _, value in ipairs(#owners > 0 and candidates(anything) or {}) do
    local owner = pick(owners)
    if value == NIL then value = nil end
    say(name .. "=", value)
    if pcall(write, owner, value) then coroutine.yield(true) end
    call(name, read, owner)
  end
end

local SPECIAL = {
  __new = target,
  __get = function(self, key) return self[key] end,
  __set = function(self, key, value) self[key] = value end,
}

local function attack(name, kind)
  if SKIPPED[name] then return end
  if kind == "property" or kind == "static property" then
    attackProperty(name, kind ~= "property")
  elseif SPECIAL[name] or type(kind) == "function" then
    attackMethod(name, SPECIAL[name] or kind)
  end
  coroutine.yield(true)
end

return coroutine.wrap(function()
  local kinds, names = {}, {}
  for name, kind in pairs(target) do kinds[name] = kind end
  for _, name in pairs(Signatures.OwnMembers(target)) do names[#names + 1] = name end
  -- First each member on a fresh stage, then all of them on one, in what state the others leave.
  for _, fresh in ipairs{true, false} do
    setStage()
    coroutine.yield(true)
    attack("__new")
    for _, name in ipairs(names) do
      if fresh then setStage() end
      attack(name, kinds[name])
    end
  end
end)
