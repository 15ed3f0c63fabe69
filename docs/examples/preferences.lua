-- A preference reaches the disk at the end of the frame in which it was set.
local file = Client.Application.dataFolder .. "/preferences.json"
local function onDisk()
  local handle = io.open(file)
  if not handle then return nil end
  local text = handle:read("a")
  handle:close()
  return require("rapidjson").decode(text)
end

Client.Preferences.SetInt("Level", 3)
assert(onDisk() == nil or onDisk().Level == nil, "written at once")
Client.CoroutineHelper.StartCoroutine(function()
  coroutine.yield()  -- the next frame
  local ok = onDisk() and onDisk().Level == 3
  print(ok and "on the disk" or "not on the disk")
  Client.Application.Quit(ok and 0 or 1)
end)
