local answered = false
Client.GameSDK.Init(function(api, result)
  print(api, result:Get("result"))  -- "Init true" at once, then "Login true" once the hall takes the connection
  if api == "Login" then
    answered = true
    Client.Application.Quit(0)
  end
end)
Client.GameSDK.SDK:Login()
-- A hall that is not there is only logged: no answer comes.
Client.TimerHelper.GetScaledHorologium():StartTimer(3, function()
  if not answered then print("no hall answered") Client.Application.Quit(1) end
end, false)
