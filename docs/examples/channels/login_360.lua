Client.GameSDK.Init(function(api, result)
  print(api, result:Get("result"))  -- "Init true" about a second later, then "Login true"
  if api == "Init" and result:Get("result") then Client.GameSDK.SDK:Login() end
  if api == "Login" then Client.Application.Quit(0) end
end)
