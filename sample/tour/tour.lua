-- A tour of the sample on a fresh data folder: quorlen --script sample/tour/tour.lua. It needs the game server, and
-- writes its screenshots into the data folder.
local player = dofile(debug.getinfo(1, "S").source:match("^@(.-)tour%.lua$") .. "player.lua")

local count = 0

function player.look(name)
  Client.Global.CaptureCamera()
  coroutine.yield()
  count = count + 1
  local file <close> = assert(io.open(("%s/%02d-%s.png"):format(Client.Application.dataFolder, count, name), "wb"))
  assert(file:write(Client.Global.LastCaptureTexture:EncodeToPNG()))
end

return player.play(function()
  player.consent()
  player.logIn()
  player.visitEverything()
  player.readTheLog()
  print("The tour of version " .. Client.AppConst.Versions .. " is complete")
  player.quit()
end)
