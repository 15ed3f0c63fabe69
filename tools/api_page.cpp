/*
 * Turns type descriptions into one Markdown page: MemberLines makes and sorts a class's bullets,
 * Facts sums the class up above them, and Page sets both under namespace and class headings. The
 * map from ReadScriptNames runs through nearly all of it, so that classes appear under the names
 * scripts find. Page goes over the sorted types twice: first to give out anchors, so that a class
 * can link to a base that comes later, then to write the text. Both passes must meet the headings
 * in the same order, because repeated anchors are numbered.
 */
#include "api_page.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <variant>

#include "platform/engine/component.h"
#include "platform/script/script_vm.h"
#include "platform/script/value.h"

namespace quorlen::api {
namespace {

constexpr std::string_view kDash = " — ";

// Where each group of members stands in a class's list.
enum class Group { Constructor, EnumValue, Constant, StaticData, Static, Data, Event, Indexer, Method, Operator };

// Lines are sorted by group first, so the order in which Group declares its values is the order on
// the page.
struct Line {
  Group group;
  std::string name;  // that sorts it within its group
  std::string text;
};

// Sorts names as a reader looks for them, and ties by case.
std::pair<std::string, std::string> SortKey(const std::string& name) {
  // "apple" comes before "Banana" whatever the case, and "Add" before "add" because the unfolded
  // name decides between equals.
  std::string folded = name;
  std::ranges::transform(folded, folded.begin(), [](unsigned char c) { return std::tolower(c); });
  return {std::move(folded), name};
}

// A class that the map lacks falls back to its full name: "Timer.Timer" becomes
// "Client.Timer.Timer".
std::string ClassName(const ScriptClass& type, const ScriptNames& names) {
  const auto found = names.find(type.fullName);
  return found == names.end() ? "Client." + type.fullName : found->second;
}

// The namer keeps a reference to the map, so it must not outlive it.
ClassNamer NamerOf(const ScriptNames& names) {
  return [&names](const ScriptClass& type) { return ClassName(type, names); };
}

// As Lua would write it.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // below. As unsigned they are copied unchanged, which keeps UTF-8 text whole.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += {'\\', c};
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (byte < 0x20 || byte == 0x7f) {
      // Lua reads a backslash and decimal digits as one byte, so a tab becomes \9.
      quoted += fmt::format("\\{}", byte);
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

std::string Number(double value) {
  std::string text = fmt::format("{}", value);
  // Text of digits and minus signs alone would read as an integer, so 2 becomes "2.0". "0.5",
  // "1e+20" and "inf" hold other characters and stay as they are.
  if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
  return text;
}

std::string Literal(const Value& value, const ScriptNames& names) {
  if (const auto* number = value.If<double>()) return Number(*number);
  if (const auto* text = value.If<std::string>()) return Quoted(*text);
  if (const auto* instance = value.If<Instance>()) {
    const ScriptClass& type = *instance->type;
    // Only a type with an inline size, and an instance with an address, has its memory read as
    // floats. Any other object is just named, as in "a Client.X".
    if (type.inlineSize == 0 || !instance->address) return "a " + ClassName(type, names);
    // A vector, a colour or the like: its floats in order, as its constructor takes them.
    const auto* floats = static_cast<const float*>(instance->address);
    std::string parts;
    // The size gives the count: 12 bytes holding 0, 1 and 0 are written as "(0, 1, 0)" after the
    // class name.
    for (size_t at = 0; at < type.inlineSize / sizeof(float); ++at) {
      parts += fmt::format("{}{}", at ? ", " : "", floats[at]);
    }
    return ClassName(type, names) + '(' + parts + ')';
  }
  if (const auto* list = value.If<Value::List>()) {
    std::string parts;
    // Lists may hold lists, so each part goes through Literal again.
    for (const Value& part : **list) parts += (parts.empty() ? "" : ", ") + Literal(part, names);
    return '{' + parts + '}';
  }
  if (value.IsNil()) return "nil";
  if (const auto* flag = value.If<bool>()) return *flag ? "true" : "false";
  return value.ToString();
}

// An enum's value by its name, where the argument is of an enum that has it.
std::string DefaultOf(const Value& value, const std::string& typeName, const ScriptNames& names) {
  const auto* number = value.If<int64_t>();
  // The 7 is the length of "Client.". A type text that names no known class finds nothing here,
  // and the value is then written as a plain literal.
  const TypeInfo* type = typeName.starts_with("Client.") ? TypeInfo::Find(typeName.substr(7)) : nullptr;
  // The name is compared once more so that the enum found is the one the argument's type names.
  if (number && type && type->isEnum && ClassName(*type, names) == typeName) {
    for (const auto& member : type->members) {
      const auto* constant = member->constant ? member->constant->If<int64_t>() : nullptr;
      // Where two names share a number, the first in the enum's member list is given.
      if (constant && *constant == *number) return typeName + '.' + member->name;
    }
  }
  return Literal(value, names);
}

// A code span that holds its text whatever backquotes that has.
std::string Code(std::string_view text) {
  if (text.find('`') == std::string_view::npos) return fmt::format("`{}`", text);
  // Between double backquotes a single one is plain text. Markdown strips the space at either end,
  // which lets the text itself begin or end with a backquote.
  return fmt::format("`` {} ``", text);
}

// The arguments that scripts pass, from `first` on, with the defaults of the last ones.
std::string Arguments(const ScriptMember::Overload& overload, size_t first, const ScriptNames& names) {
  // Callers pass 0 as `first` for constructors and statics, and 1 where the first parameter is the
  // object itself.
  const ClassNamer namer = NamerOf(names);
  const size_t count = overload.types.size();
  const size_t defaults = overload.defaults ? overload.defaults->size() : 0;
  // A variadic tail has no default, so it is left out of the count that the defaults are aligned
  // to.
  const size_t fixed = count - overload.variadic;
  std::string text;
  size_t passed = 0;
  for (size_t at = first; at < count; ++at) {
    const std::string type = overload.types[at](namer);
    // A parameter whose type comes out empty is not passed by scripts. It gets no text and uses up
    // no argument name, which is why `passed` is counted apart from `at`.
    if (type.empty()) continue;
    std::string part = passed < overload.argumentNames.size() ? overload.argumentNames[passed] + ": " + type : type;
    ++passed;
    // The defaults belong to the last fixed parameters. With 4 types, one of them variadic, and 2
    // defaults, `fixed` is 3: parameter 0 has none, 1 takes default 0, 2 takes default 1, and 3 is
    // the variadic one.
    if (at < fixed && at + defaults >= fixed) {
      part += " = " + DefaultOf((*overload.defaults)[at + defaults - fixed], type, names);
    }
    text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

std::string Results(const ScriptMember::Overload& overload, const ScriptNames& names) {
  // An overload without a results function and one whose results are empty both end at the closing
  // parenthesis, with no arrow.
  const std::string results = overload.results ? overload.results(NamerOf(names)) : "";
  return results.empty() ? "" : " -> " + results;
}

// Lua hands unary metamethods a second, dummy operand, so a binding may declare two parameters for
// them. The flag therefore decides the form, not the parameter count.
struct OperatorForm {
  std::string_view metamethod;
  std::string_view symbol;
  bool unary;
};

constexpr OperatorForm kOperators[] = {{"__add", "+", false},   {"__sub", "-", false},     {"__mul", "*", false},
                                       {"__div", "/", false},   {"__mod", "%", false},     {"__pow", "^", false},
                                       {"__idiv", "//", false}, {"__concat", "..", false}, {"__eq", "==", false},
                                       {"__lt", "<", false},    {"__le", "<=", false},     {"__unm", "-", true},
                                       {"__len", "#", true}};

std::string OperatorLine(const ScriptMember& member, const ScriptMember::Overload& overload, const ScriptNames& names) {
  const ClassNamer namer = NamerOf(names);
  const auto form = std::ranges::find(kOperators, member.name, &OperatorForm::metamethod);
  std::string shape;
  // A metamethod outside the table, such as __call, has no symbol and is written like a function,
  // with every parameter from the first.
  if (form == std::end(kOperators)) {
    shape = member.name + '(' + Arguments(overload, 0, names) + ')';
  } else if (form->unary || overload.types.size() < 2) {
    shape = fmt::format("{}{}", form->symbol, overload.types.empty() ? "" : overload.types[0](namer));
  } else {
    // Operands are shown by their types in order, so an overload of __mul with a number on the
    // left reads "number * Client.X".
    shape = fmt::format("{} {} {}", overload.types[0](namer), form->symbol, overload.types[1](namer));
  }
  return "operator " + Code(shape + Results(overload, names));
}

std::string WithDoc(std::string line, const std::string& doc, bool anyThread) {
  if (anyThread) line += " (any thread)";
  if (!doc.empty()) line += fmt::format("{}{}", kDash, doc);
  return line;
}

bool AllOnAnyThread(const TypeInfo& type) {
  // For a class without members all_of is true, so its own flag decides. When this holds, Facts
  // says it once for the class and MemberLines leaves the mark off each line.
  return type.anyThread && std::ranges::all_of(type.members, [](const auto& member) { return member->anyThread; });
}

void AddOverloads(const TypeInfo& type, const ScriptMember& member, const ScriptNames& names, bool markThreads,
                  std::vector<Line>& lines) {
  // Each overload gets its own line under the same name. A member without overloads adds none.
  for (const ScriptMember::Overload& overload : member.overloads) {
    const bool thread = markThreads && member.anyThread;
    Line line{Group::Method, member.name, ""};
    // The order of these tests matters: the special names come before the general "__" prefix, and
    // the prefix before onObject, so that a metamethod called on an object is not listed as a
    // method.
    if (member.name == ScriptClass::kConstructor) {
      line.group = Group::Constructor;
      line.text = "constructor " + Code(ClassName(type, names) + '(' + Arguments(overload, 0, names) + ')');
    } else if (member.name == ScriptClass::kGetIndexed) {
      line.group = Group::Indexer;
      line.text = "indexer " + Code('[' + Arguments(overload, 1, names) + ']' + Results(overload, names));
    } else if (member.name == ScriptClass::kSetIndexed) {
      line.group = Group::Indexer;
      const ClassNamer namer = NamerOf(names);
      // The three types are the object, the key and the value, giving "[K] = V". With another
      // count the value cannot be told apart, so everything after the object stands in the
      // brackets.
      const bool shaped = overload.types.size() == 3;
      line.text = "indexer " + Code(shaped ? '[' + overload.types[1](namer) + "] = " + overload.types[2](namer)
                                           : "[" + Arguments(overload, 1, names) + "] =");
    } else if (member.name.starts_with("__")) {
      line.group = Group::Operator;
      line.text = OperatorLine(member, overload, names);
    } else if (overload.onObject) {
      line.text =
          "method " + Code(':' + member.name + '(' + Arguments(overload, 1, names) + ')' + Results(overload, names));
    } else {
      line.group = Group::Static;
      line.text =
          "static " + Code('.' + member.name + '(' + Arguments(overload, 0, names) + ')' + Results(overload, names));
    }
    line.text = WithDoc(std::move(line.text), overload.doc, thread);
    lines.push_back(std::move(line));
  }
}

Line PropertyLine(const TypeInfo& type, const ScriptMember& member, const ScriptNames& names, bool markThreads) {
  // A property that carries no type function is shown as "any".
  const std::string valueType = member.type ? member.type(NamerOf(names)) : "any";
  // Events leave early: a static one still stands in the Event group, and neither gets a read or
  // write note.
  if (member.isEvent) {
    return {Group::Event, member.name,
            WithDoc((member.isStatic ? "static event " : "event ") + Code('.' + member.name + ": " + valueType),
                    member.doc, markThreads && member.anyThread)};
  }
  std::string kind = member.isVariable ? "field" : "property";
  if (member.isStatic) kind = "static " + kind;
  std::string access = member.set ? "read-write" : "read-only";
  // Saved fields are kept in a list of their own and matched to the member by name.
  if (std::ranges::any_of(type.savedFields, [&](const auto& field) { return field.name == member.name; })) {
    access += ", saved";
  }
  std::string text = fmt::format("{} {} ({})", kind, Code('.' + member.name + ": " + valueType), access);
  return {member.isStatic ? Group::StaticData : Group::Data, member.name,
          WithDoc(std::move(text), member.doc, markThreads && member.anyThread)};
}

// GitHub's anchors: lower case, without punctuation, and numbered where a heading comes again.
class Anchors {
 public:
  // Call this once for each heading, in page order, since every call counts. "Client.Timer.Timer"
  // gives "clienttimertimer", and a second heading with the same slug gets "-1" at its end.
  std::string For(std::string_view heading) {
    std::string slug;
    for (const char c : heading) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') {
        slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else if (c == ' ') {
        slug += '-';
      }
    }
    // The count before the increment is used, so the first heading keeps the bare slug.
    const int seen = _seen[slug]++;
    return seen ? fmt::format("{}-{}", slug, seen) : slug;
  }

 private:
  std::map<std::string, int> _seen;
};

std::string NamespaceOf(const ScriptClass& type) {
  // The last dot divides: "A.B.C" is in "Client.A.B", and a name without a dot is in "Client"
  // itself.
  const size_t dot = type.fullName.rfind('.');
  return dot == std::string::npos ? "Client" : "Client." + type.fullName.substr(0, dot);
}

std::string Facts(const TypeInfo& type, const ScriptNames& names,
                  const std::map<const ScriptClass*, std::string>& links) {
  std::vector<std::string> facts;
  const std::string name = ClassName(type, names);
  if (name != "Client." + type.fullName) facts.push_back("short name " + Code(name));
  std::string bases;
  for (const ScriptClass::Base& base : type.bases) {
    const ScriptClass& described = **base.type;
    // A base that is not among the page's classes has no heading to link to, so it stays plain
    // code.
    const auto link = links.find(&described);
    const std::string code = Code(ClassName(described, names));
    bases += (bases.empty() ? "" : ", ") + (link == links.end() ? code : fmt::format("[{}](#{})", code, link->second));
  }
  if (!bases.empty()) facts.push_back((type.bases.size() > 1 ? "bases " : "base ") + bases);
  if (type.isEnum) facts.push_back(type.isFlags ? "flags: integers that combine" : "enum: scripts see integers");
  // The class pointer is tested for null before IsA uses it. Component itself is excluded, so only
  // classes derived from it get the AddComponent hint.
  if (classOf<Component> && type.IsA(classOf<Component>) && &type != classOf<Component>) {
    facts.push_back("component: " + Code(fmt::format("object:AddComponent({})", name)));
  }
  if (type.FindMember(ScriptClass::kConstructor)) facts.push_back("made by scripts");
  if (type.inlineSize) facts.push_back("a value, copied when assigned");
  if (type.fromTable) facts.push_back("a table with functions of these names may stand for it");
  if (AllOnAnyThread(type)) facts.push_back("any thread");
  std::string text;
  for (const std::string& fact : facts) text += (text.empty() ? "" : " · ") + fact;
  // Whichever fact comes first starts the sentence, so its first letter is raised here. Page adds
  // the closing full stop.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

size_t MemberCount(const TypeInfo& type) {
  size_t count = 0;
  // A property or constant has no overloads and counts as one; a method with three overloads
  // counts as three.
  for (const auto& member : type.members) count += std::max<size_t>(member->overloads.size(), 1);
  return count;
}

}  // namespace

ScriptNames ReadScriptNames() {
  const ScriptVm vm;
  // The script keeps those tables under Client for which getmetatable gives "type". It returns
  // them as one string with an entry to a line, the class's full name before "=" and its key in
  // Client after it.
  const std::string found = vm.Run(R"(
    local found = {}
    for key, value in pairs(Client) do
      if type(value) == "table" and getmetatable(value) == "type" then
        found[#found + 1] = tostring(value) .. "=" .. key
      end
    end
    return table.concat(found, "\n")
  )",
                                   "names")
                                .at(0)
                                .ToString();
  ScriptNames names;
  size_t start = 0;
  while (start < found.size()) {
    // The last entry has no newline after it. The search then gives npos, which is cut to the
    // length, and the next start lies past the end and stops the loop.
    const size_t end = std::min(found.find('\n', start), found.size());
    const std::string_view entry = std::string_view(found).substr(start, end - start);
    const size_t equals = entry.find('=');
    // "A.B=B" becomes the entry from "A.B" to "Client.B".
    names[std::string(entry.substr(0, equals))] = "Client." + std::string(entry.substr(equals + 1));
    start = end + 1;
  }
  return names;
}

std::vector<std::string> MemberLines(const TypeInfo& type, const ScriptNames& names) {
  const bool markThreads = !AllOnAnyThread(type);
  std::vector<Line> lines;
  for (const auto& owned : type.members) {
    const ScriptMember& member = *owned;
    if (member.constant) {
      const Group group = type.isEnum ? Group::EnumValue : Group::Constant;
      const std::string kind = type.isEnum ? "enum value " : "constant ";
      const std::string shape = '.' + member.name + " = " + Literal(*member.constant, names);
      // Enum values all get an empty sort name, so the stable sort leaves them in the order of
      // their description, while constants are sorted by name.
      lines.push_back({group, type.isEnum ? "" : member.name, WithDoc(kind + Code(shape), member.doc, false)});
    } else if (member.get) {
      lines.push_back(PropertyLine(type, member, names, markThreads));
    }
    // This runs for every member, so one with both a getter and overloads gets its property line
    // as well as a line for each overload.
    AddOverloads(type, member, names, markThreads, lines);
  }
  // The sort must be stable: overloads share a key, and the page promises that they are listed in
  // the order in which they are tried.
  std::ranges::stable_sort(lines, {}, [](const Line& line) { return std::pair(line.group, SortKey(line.name)); });
  std::vector<std::string> texts;
  for (Line& line : lines) texts.push_back("- " + std::move(line.text));
  return texts;
}

std::string Page(std::vector<const TypeInfo*> types, const ScriptNames& names) {
  // Sorting by namespace first puts its classes side by side. Both loops below rely on that, as
  // they compare a class only with the namespace just before it.
  std::ranges::sort(types, {},
                    [](const TypeInfo* type) { return std::pair(SortKey(NamespaceOf(*type)), SortKey(type->name)); });

  // Anchors in the order of the headings: the title, the contents, then each namespace and its classes.
  Anchors anchors;
  // The results are not needed, but the calls are: they count these two headings, so that a later
  // one with the same slug gets its number.
  anchors.For("Script API");
  anchors.For("Contents");
  std::vector<std::pair<std::string, std::string>> namespaces;  // and their anchors
  std::map<const ScriptClass*, std::string> links;
  size_t members = 0;
  for (const TypeInfo* type : types) {
    const std::string space = NamespaceOf(*type);
    if (namespaces.empty() || namespaces.back().first != space) namespaces.emplace_back(space, anchors.For(space));
    links[type] = anchors.For("Client." + type->fullName);
    members += MemberCount(*type);
  }

  // The text is a format string, so braces meant for the page are doubled. The two single pairs
  // take the number of classes and of members.
  std::string page = fmt::format(R"(# Script API

Every class that scripts reach under `Client`, with its members, as the classes' own descriptions give them to the
binding: {} classes, {} members. `quorlen-api` writes this page from those descriptions; after changing one, remake it
with `build/release/quorlen-api > docs/api.md`. A test fails while the page differs from what the tool writes.

How to read a line (the [scripting guide](scripting.md) tells the rules at length):

- A method is called on an object, `object:Name()`; a static on the class, `Client.UIHelper.Name()`. A class is
  `Client.` and its full name, or its short name where it has one. It lists its own members: those that it inherits
  are under its bases.
- Types are Lua's: `integer`, `number`, `boolean`, `string`, `table`, `function`; `any` is any value, `...` any number
  of them, and `type` a class itself (`Client.Effect`). `Client.X` is a host object of that class; an enum stands for
  an integer, one of its values. A vector or a colour is also taken as a table, `{{x = 1, y = 2, z = 3}}`.
- `?` takes or gives nil too. `= value` is the default of an argument that is left out or nil.
- `{{X}}` is a sequence of X: a Lua sequence, or a view from the host, indexed from 0. `{{[K] = V}}` is a table or a
  view by key. `function(A): R` is a function that the host calls with an A, and that returns an R.
- `-> A, B` are the results: out parameters come as further results, after the first.
- A name on several lines has overloads. The first whose count and Lua types fit is called, in the order listed.
- An event takes handlers of its type: `object.OnError:Add(f)`, `object.OnError:Remove(f)`.
- Only what is marked "any thread" may be used from a thread other than the main one.

## Contents

)",
                                 types.size(), members);
  for (const auto& [space, anchor] : namespaces) {
    const auto count = std::ranges::count(types, space, [](const TypeInfo* type) { return NamespaceOf(*type); });
    page += fmt::format("- [{}](#{}): {} {}\n", space, anchor, count, count == 1 ? "class" : "classes");
  }
  std::string space;
  for (const TypeInfo* type : types) {
    // `space` starts empty and every namespace begins with "Client", so the first class always
    // opens a heading.
    if (NamespaceOf(*type) != space) {
      space = NamespaceOf(*type);
      page += fmt::format("\n## {}\n", space);
    }
    page += fmt::format("\n### Client.{}\n\n", type->fullName);
    const std::string facts = Facts(*type, names, links);
    if (!facts.empty()) page += facts + ".\n\n";
    if (!type->doc.empty()) page += type->doc + "\n\n";
    const std::vector<std::string> lines = MemberLines(*type, names);
    for (const std::string& line : lines) page += line + '\n';
    // Inherited members are not repeated, so a class that only inherits says so rather than ending
    // at its heading.
    if (lines.empty()) page += "No members of its own.\n";
  }
  return page;
}

}  // namespace quorlen::api
