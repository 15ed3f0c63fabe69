# The C++ build of Lua, whose errors unwind destructors. Linking it statically spares every API call an indirection.
find_path(LUA_HEADERS lua.h PATH_SUFFIXES lua5.4 REQUIRED)
find_library(LUA_ARCHIVE liblua5.4-c++.a REQUIRED)
add_library(lua INTERFACE)
target_include_directories(lua SYSTEM INTERFACE ${LUA_HEADERS})
target_link_libraries(lua INTERFACE ${LUA_ARCHIVE})
