#pragma once

// The script reference: every class that scripts reach under `Client`, written from the classes' own descriptions as
// Markdown, one line a member.

#include <map>
#include <string>
#include <vector>

#include "platform/reflect/type_info.h"

namespace quorlen::api {

// By full name, the name that `Client` holds each class under: "Client.Networker", or "Client.Timer.Timer" where the
// short name is taken. Read from a script VM, so it is what scripts find.
using ScriptNames = std::map<std::string, std::string, std::less<>>;
ScriptNames ReadScriptNames();

// A class's own members, in the page's order: constructors, enum values, constants, statics, then what its objects
// have.
std::vector<std::string> MemberLines(const TypeInfo& type, const ScriptNames& names);

// The page of these classes, which it orders by namespace, then by name.
std::string Page(std::vector<const TypeInfo*> types, const ScriptNames& names);

}  // namespace quorlen::api
