-- Fetches heroes from a web host and uses only those that a schema accepts.
local json = require "rapidjson"
local Http = Client.HttpHelper
local host = HOST or "http://127.0.0.1:8000"

local schema = json.SchemaValidator(json.SchemaDocument({
  type = "object",
  required = {"name", "level"},
  properties = {name = {type = "string"}, level = {type = "integer", minimum = 1}},
}))

local function check(path)
  Http.ReadUrlEngine(host .. path, function(text)
    if text == "error" then return print(path .. ": no answer") end
    local doc = json.Document()
    local parsed, problem = doc:parse(text)
    if not parsed then return print(path .. ": not JSON, " .. problem) end
    local valid, why = schema:validate(doc)
    if not valid then return print(path .. ": refused, " .. why) end
    print(path .. ": " .. doc:get("/name") .. " at level " .. doc:get("/level"))
  end)
end

check("/hero.json")
check("/weak.json")
check("/missing.json")
check("/huge.json")
-- These two hold the frame until they are answered.
local status, body = Http.ReadUrl(host .. "/hero.json")
print("ReadUrl: " .. status .. " " .. body)
print("POST: " .. Http.PostWebRequestString(host .. "/hero.json", "level=4"))
