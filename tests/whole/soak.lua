-- Loops the tour for an hour of game time, and fails if anything that it measures still grows at the end.
local player = dofile(debug.getinfo(1, "S").source:match("^@(.-)tests/whole/soak%.lua$") .. "sample/tour/player.lua")
local ROUNDS_PER_THIRD = 14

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
  {name = "heap KiB", slack = 1.01, read = function() return Client.Application.heapBytes // 1024 end},
  {name = "resident KiB", slack = 1.05, read = function() return numberFrom(io.open("/proc/self/status"), "RssAnon:%s*(%d+)") end},
}

return player.play(function()
  player.consent()
  -- The low of each measure in each third of the run: a leak raises that, and a passing load does not. The first third
  -- warms up the pools and the caches.
  local lows = {{}, {}, {}}
  for _, third in ipairs(lows) do
    for _ = 1, ROUNDS_PER_THIRD do
      player.logIn()
      player.visitEverything()
      player.logOut()
      -- Long enough for the closed windows to be unloaded.
      coroutine.yield(40)
      for _ = 1, 3 do Client.LuaService.FullGc() end
      for _, measure in ipairs(MEASURES) do third[measure] = math.min(third[measure] or math.huge, measure.read()) end
    end
  end
  print(("soak: %.0f s of game time"):format(Client.Time.time))
  assert(Client.Time.time >= 3600)
  for _, measure in ipairs(MEASURES) do
    local middle, last = lows[2][measure], lows[3][measure]
    print(("soak: %s %d, %d, %d"):format(measure.name, lows[1][measure], middle, last))
    assert(last <= middle * measure.slack, measure.name .. " grows")
  end
end)
