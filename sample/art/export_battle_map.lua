-- Run in the editing view of the battle scene: has the map tool write its Lua file.
Client.SceneObject.Find("Map"):GetComponent(Client.MapBattleEditor).saveData = true
