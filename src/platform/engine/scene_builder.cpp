/*
 * Builds object trees from JSON or from a live original in two passes: first the objects with
 * their components, then the fields. By the second pass the whole tree exists, so a reference may
 * lead to an object that comes later in it. When loading, References finds the targets; when
 * copying, Map swaps originals for their copies. Activate or MakeTemplate then attaches the
 * components and ends the builder's ownership. Data assets are read with the same References, but
 * without objects to search.
 */
#include "platform/engine/scene_builder.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/engine/asset_source.h"

namespace quorlen {
namespace {

const TypeInfo& TypeNamed(const std::string& name) {
  const TypeInfo* type = TypeInfo::Find(name);
  if (!type) throw FormatError(fmt::format("there is no type \"{}\"", name));
  return *type;
}

const TypeInfo& CreatableNamed(const std::string& name, const ScriptClass* base) {
  const TypeInfo& type = TypeNamed(name);
  // Both conditions matter to the callers, which cast what `create` makes to the base without a
  // further check.
  if (!type.IsA(base) || !type.create) throw FormatError(fmt::format("{} cannot be made as a {}", name, base->name));
  return type;
}

// Names from the root down, as in "Bag/Slot/Icon". Used to tell where in a file an error is.
std::string PathOf(const Transform& transform) {
  return transform.Parent() ? PathOf(*transform.Parent()) + '/' + transform.Name() : transform.Name();
}

// `found` as a `wanted`: itself, its component of that type, or what an asset offers as one.
Ref<Object> Convert(const Ref<Object>& found, const TypeInfo& wanted) {
  // Null passes through as null, and so does the final "nothing fits"; the callers turn these into
  // errors that say what was looked for.
  if (!found || TypeInfo::Of(*found).IsA(&wanted)) return found;
  if (const auto asset = found.As<Asset>()) return asset->ConvertTo(wanted);
  if (const auto object = found.As<SceneObject>()) {
    for (Component* component : object->Components()) {
      if (TypeInfo::Of(*component).IsA(&wanted)) return component;
    }
  }
  return nullptr;
}

// What "#" and a name pick in what a reference leads to: a part of an asset, or a component of an object.
Ref<Object> PartOf(const Ref<Object>& whole, const std::string& name) {
  const auto asset = whole.As<Asset>();
  // For an object, `name` is a type name, and an unknown one raises instead of giving null.
  return asset ? asset->Part(name) : Convert(whole, TypeNamed(name));
}

// A reference is an asset's location, or a path from the object that holds it ("/" starts at the file's top objects).
// "#" and a name then pick a component or a part of an asset. A JSON object is a data asset written in place.
class References final : public FieldLoader {
 public:
  // `tops` is kept by reference and must outlive this. A null `holder` means that there is no
  // object to start a path from, so text is read as an asset location.
  References(AssetSource& assets, const std::vector<SceneObject*>& tops, Transform* holder)
      : _assets(assets), _tops(tops), _holder(holder) {}

  Ref<Object> Resolve(const Json& reference, const TypeInfo& wanted) override {
    // An object written in place may leave out its "type" if `wanted` can be created. Otherwise
    // nothing is implied, and it has to name one.
    const Ref<Object> found = reference.Is(Json::Kind::Object)
                                  ? LoadDataAsset(reference, _assets, wanted.create ? &wanted : nullptr)
                                  : Named(reference.AsText());
    if (!found) throw FormatError(fmt::format("{} is not found", reference.Dump()));
    const Ref<Object> converted = Convert(found, wanted);
    if (!converted) throw FormatError(fmt::format("\"{}\" is no {}", found->Name(), wanted.name));
    return converted;
  }

 private:
  Ref<Object> Named(const std::string& reference) const {
    // Without a "#", `mark` is `npos` and `path` is the whole text. "/Bag/Slot#Image" splits into
    // the path "/Bag/Slot" and the part "Image".
    const size_t mark = reference.rfind('#');
    const std::string path = reference.substr(0, mark);
    // The format is judged without the part, but the full reference is passed on, because
    // LoadReferenced splits it itself.
    if (AssetFormat::IsKnown(path) || !_holder) return LoadReferenced(_assets, reference);
    const Ref<Object> whole(ObjectAt(path));
    return whole && mark != reference.npos ? PartOf(whole, reference.substr(mark + 1)) : whole;
  }

  SceneObject* ObjectAt(std::string_view path) const {
    Transform* from = _holder;
    if (path.starts_with('/')) {
      // In "/Bag/Slot" the next slash is at 4, so 3 characters are taken: "Bag". In "/Bag" there
      // is none, and the count reaches past the end, which `substr` allows.
      const std::string_view name = path.substr(1, path.find('/', 1) - 1);
      // Looks among the tops of this builder alone, and the first of several with the same name
      // wins.
      const auto top = std::ranges::find(_tops, name, &SceneObject::Name);
      if (top == _tops.end()) return nullptr;
      from = &(*top)->GetTransform();
      path.remove_prefix(name.size() + 1);
    }
    Transform* found = from->Find(path);
    return found ? &found->Owner() : nullptr;
  }

  AssetSource& _assets;
  const std::vector<SceneObject*>& _tops;
  Transform* _holder;
};

// Null is 0, a root 1 and its child 2, so the depth of a parent plus one is that of a new child.
int DepthOf(const Transform* transform) { return transform ? DepthOf(transform->Parent()) + 1 : 0; }

}  // namespace

Ref<Object> LoadReferenced(AssetSource& assets, std::string_view reference) {
  const size_t mark = reference.rfind('#');
  // A location that itself contains "#" goes before a part. Otherwise the last "#" splits, so
  // "a#b#c" means the part "c" of "a#b".
  if (mark == reference.npos || assets.Contains(reference)) return assets.Load(reference);
  const std::string_view location = reference.substr(0, mark);
  const Ref<Object> whole = assets.Load(location);
  if (!whole) return nullptr;
  const std::string name(reference.substr(mark + 1));
  const Ref<Object> part = PartOf(whole, name);
  if (!part) throw FormatError(fmt::format("{} has no \"{}\"", location, name));
  return part;
}

SceneBuilder::SceneBuilder(Transform* parent) : _parent(parent) {
  // Copying and loading recurse once for each level of the hierarchy.
  RequireStackRoom();
  if (parent && (parent->Owner().IsDying() || parent->Owner().IsTemplate())) {
    throw InvalidOperationError("a template, or an object that is being destroyed, cannot gain a child");
  }
  // A parent at the greatest depth is refused, since its child would be one level beyond.
  if (DepthOf(parent) >= Transform::kMaxDepth) throw OverflowError("the hierarchy would be too deep");
}

SceneBuilder::~SceneBuilder() {
  if (_handedOver) return;
  // Reached when building was given up, for example by an error in Load. Errors are logged one by
  // one, so that one top's failure does not keep the others from being destroyed.
  for (SceneObject* top : _tops) LogErrors([&] { top->DestroyImmediate(); });
}

SceneObject& SceneBuilder::AddObject(std::string name, Transform* transform, Transform* parent) {
  auto* object = new SceneObject(std::move(name), transform, parent);
  // Recorded at once, so that the destructor finds the object if a later step raises.
  if (parent == _parent) _tops.push_back(object);
  return *object;
}

SceneObject& SceneBuilder::Copy(const SceneObject& original) {
  SceneObject& copy = CopyShape(original, _parent, DepthOf(_parent) + 1);
  // Starts when the whole shape exists, because Map can only translate a reference to something
  // that has its copy. The casts to `void*` give the address of the complete object, whichever
  // base the pointer is of.
  for (const auto& [from, to] : _copied) {
    TypeInfo::Of(*from).Copy(dynamic_cast<void*>(to), const_cast<void*>(dynamic_cast<const void*>(from)), *this);
  }
  return copy;
}

SceneObject& SceneBuilder::CopyShape(const SceneObject& original, Transform* parent, int depth) {
  if (depth > Transform::kMaxDepth) throw OverflowError("the hierarchy would be too deep");
  SceneObject* copy = nullptr;
  for (const Component* component : original.Components()) {
    const TypeInfo& type = TypeInfo::Of(*component);
    if (!type.create) throw InvalidOperationError(fmt::format("a {} cannot be copied", type.name));
    auto* twin = static_cast<Component*>(type.create());
    // The first component of an object is its transform, and the copy is made around its twin. The
    // later ones are inserted in the same order.
    copy ? copy->Insert(twin) : void(copy = &AddObject(original.Name(), static_cast<Transform*>(twin), parent));
    _copied.emplace_back(component, twin);
    _copies.emplace(component, twin);
  }
  // Objects are entered as well as components, since a field may refer to either.
  _copies.emplace(&original, copy);
  copy->_tag = original._tag;
  copy->_layer = original._layer;
  copy->_activeSelf = original._activeSelf;
  for (const Transform* child : original.GetTransform().Children()) {
    // The copy itself is among them when it is placed inside its original.
    if (&child->Owner() != _tops.back()) CopyShape(child->Owner(), &copy->GetTransform(), depth + 1);
  }
  return *copy;
}

Ref<Object> SceneBuilder::Map(const Ref<Object>& original) {
  const auto found = _copies.find(original.Get());
  // What was not copied, such as an asset or an object outside the tree, stays shared with the
  // original.
  return found == _copies.end() ? original : found->second;
}

void SceneBuilder::Load(const Json::Array& objects, AssetSource& assets) {
  std::vector<Described> described;
  // `described` points into the JSON, which therefore has to stay unchanged until the second loop
  // is over.
  for (const Json& object : objects) LoadShape(object, _parent, described);
  for (const auto& [component, fields] : described) {
    const TypeInfo& type = TypeInfo::Of(*component);
    // Made anew for each component, because a relative path starts at the object that holds it.
    References references(assets, _tops, &component->GetTransform());
    At(PathOf(component->GetTransform()) + ": " + type.name,
       [&, component = component, fields = fields] { type.Load(dynamic_cast<void*>(component), *fields, references); });
  }
}

void SceneBuilder::LoadShape(const Json& json, Transform* parent, std::vector<Described>& described) {
  // The name is not known yet, so an error about it can only point to the parent.
  const std::string place = parent ? "a child of " + PathOf(*parent) : "a top object";
  std::string name = At(place, [&] { return json.At("name").AsText(); });
  SceneObject& object = AddObject(std::move(name), new Transform, parent);
  // Kept for the end: "children" may come before "components" in the file, and a component may
  // still replace the transform that the children go under.
  const Json::Array* children = nullptr;

  const auto addComponent = [&](const TypeInfo& type, const Json& fields) {
    // The object begins with a plain transform. A described Transform just gives it fields, a
    // derived type replaces it, and a second one raises, because the current transform is then in
    // `described` already.
    Component* component = &object.GetTransform();
    if (!type.IsA(classOf<Transform>)) {
      object.Insert(component = static_cast<Component*>(type.create()));
    } else if (std::ranges::find(described, component, &Described::component) != described.end()) {
      throw FormatError("an object has one transform");
    } else if (&type != classOf<Transform>) {
      object.ReplaceTransform(*static_cast<Transform*>(component = static_cast<Component*>(type.create())));
    }
    described.push_back({component, &fields});
  };
  const auto read = [&](const std::string& key, const Json& value) {
    if (key == "active") {
      object._activeSelf = value.AsBool();
    } else if (key == "layer") {
      object.SetLayer(value.Is(Json::Kind::Text) ? SceneObject::LayerNamed(value.AsText())
                                                 : static_cast<int>(saved::LoadInteger(value, 0, 31)));
    } else if (key == "tag") {
      object._tag = value.AsText();
    } else if (key == "children") {
      children = &value.AsArray();
    } else if (key == "components") {
      for (const auto& [typeName, fields] : value.AsMembers()) {
        const TypeInfo& type = CreatableNamed(typeName, classOf<Component>);
        // Several components of one type are written as an array under its name: two elements make
        // two components, and an empty array makes none.
        if (!fields.Is(Json::Kind::Array)) {
          addComponent(type, fields);
        } else {
          for (const Json& one : fields.AsArray()) addComponent(type, one);
        }
      }
    } else if (key != "name") {
      throw FormatError("an object has no such field");
    }
  };
  for (const auto& member : json.AsMembers()) {
    At(PathOf(object.GetTransform()) + ": " + member.first, [&] { read(member.first, member.second); });
  }
  if (!children) return;
  for (const Json& child : *children) LoadShape(child, &object.GetTransform(), described);
}

void SceneBuilder::AttachAll() {
  // Set before the first Attach, so if one raises, the destructor leaves the objects alone.
  _handedOver = true;
  for (SceneObject* top : _tops) top->ForEachComponentInChildren<Component>(true, [](Component& c) { c.Attach(); });
}

void SceneBuilder::Activate() {
  AttachAll();
  if (_parent) _parent->TellChildrenChanged();
  // The mark below is taken from the first top, so there has to be one.
  if (_tops.empty()) return;
  const size_t mark = SceneObject::MarkActivity(*_tops.front());
  // The call above serves to get the mark; here the tops are marked, the first one again, before a
  // single refresh deals with them together.
  for (SceneObject* top : _tops) SceneObject::MarkActivity(*top);
  SceneObject::RefreshMarked(mark);
}

void SceneBuilder::MakeTemplate() {
  // The flag is set throughout the trees before AttachAll, so components are attached as parts of
  // a template. Unlike Activate, this does not refresh any activity.
  for (SceneObject* top : _tops) {
    top->LeaveRoots();
    top->ForEachComponentInChildren<Transform>(true, [](Transform& part) { part.Owner()._isTemplate = true; });
  }
  AttachAll();
}

Ref<Object> LoadDataAsset(const Json& json, AssetSource& assets, const TypeInfo* implied) {
  // A "type" in the JSON goes before `implied`, so a field can hold a more derived class than its
  // own. Whether that fits the field is checked by Resolve afterwards.
  const TypeInfo& type =
      CreatableNamed(implied && !json.Find("type") ? implied->fullName : json.At("type").AsText(), classOf<Asset>);
  const Ref<Object> asset = type.create();
  const std::vector<SceneObject*> noObjects;
  References references(assets, noObjects, nullptr);
  try {
    type.Load(dynamic_cast<void*>(asset.Get()), json, references, true);
  } catch (const Error&) {
    // A half-read asset is destroyed here, before the error goes on to the caller.
    asset->DestroyImmediate();
    throw;
  }
  return asset;
}

}  // namespace quorlen
