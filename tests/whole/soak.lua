-- Loops the tour for an hour of game time, and fails if anything that it measures still grows at the end.
local player = dofile(debug.getinfo(1, "S").source:match("^@(.-)tests/whole/soak%.lua$") .. "sample/tour/player.lua")
local SECONDS = 3600

local function numberFrom(file, pattern)
  local text = file:read("a")
  file:close()
  return tonumber(text:match(pattern))
end

local MEASURES = {
  {name = "objects", slack = 1, read = function() return Client.Application.objectCount end},
  {name = "Lua references", slack = 1, read = function() return Client.LuaService.HandleCount end},
  {name = "Lua KiB", slack = 1.05, read = function() return collectgarbage("count") // 1 end},
  {name = "descriptors", slack = 1, read = function() return numberFrom(io.popen("ls /proc/$PPID/fd | wc -l"), "%d+") end},
  {name = "resident KiB", slack = 1.02, read = function() return numberFrom(io.open("/proc/self/status"), "RssAnon:%s*(%d+)") end},
}

return player.play(function()
  player.consent()
  -- The peak of each measure in each third of the run. The first third warms up the pools and the caches.
  local peaks, rounds = {{}, {}, {}}, 0
  while Client.Time.time < SECONDS do
    local third = peaks[math.floor(3 * Client.Time.time / SECONDS) + 1]
    player.logIn()
    player.visitEverything()
    player.logOut()
    -- Long enough for the closed windows to be unloaded.
    coroutine.yield(40)
    for _ = 1, 3 do Client.LuaService.FullGc() end
    for _, measure in ipairs(MEASURES) do third[measure] = math.max(third[measure] or 0, measure.read()) end
    rounds = rounds + 1
  end
  print(("soak: %d rounds"):format(rounds))
  for _, measure in ipairs(MEASURES) do
    local middle, last = peaks[2][measure], peaks[3][measure]
    print(("soak: %s %d, %d, %d"):format(measure.name, peaks[1][measure], middle, last))
    assert(last <= middle * measure.slack, measure.name .. " grows")
  end
end)
