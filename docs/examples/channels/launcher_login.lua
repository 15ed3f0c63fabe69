Client.GameSDK.Init(function(api, result)
  print(api, result:Get("result"))  -- "InitSDK true", then "Login true"
  local sdk = Client.GameSDK.SDK  -- nil for an id without an adapter
  if api == "InitSDK" and result:Get("result") then sdk:Login() end
  if api == "Login" then
    local order = Client.SDKParams()
    order:Set(Client.TaviroPcGameSDKCommandKey.PAYMENT, "order=1001&goods=gems60")  -- as the game's server made it
    sdk:Pay(order)
  end
end)
Client.Application.Quit()  -- the launcher answers within each call, so all of it is done by now
