/*
 * Keeps a material's values and textures by property name, over a shader that is itself found by
 * name. Floats and colours are stored as four-part vectors, so one map serves them all, and a
 * value that was never set is read from the shader's defaults.
 */
#include "platform/render/material.h"

#include <fmt/core.h>

#include "platform/engine/asset_source.h"
#include "platform/engine/scene_builder.h"

namespace quorlen {
namespace {

const AssetFormat kMat(".mat", [](std::string bytes, AssetSource& source) {
  return LoadDataAsset(Json::Parse(bytes), source, &TypeInfo::Of<Material>());
});

// Makes a key only for a new entry.
template <class Map>
void Assign(Map& map, std::string_view name, typename Map::mapped_type value) {
  if (const auto found = map.find(name); found != map.end()) {
    found->second = std::move(value);
  } else {
    map.emplace(name, std::move(value));
  }
}

}  // namespace

Material::Material(std::string_view shader) { SetShader(shader); }

Material& Material::DefaultFor(std::string_view shader) {
  static std::map<std::string, Ref<Material>, std::less<>> defaults;
  const auto found = defaults.find(shader);
  // An entry whose reference has become empty is made anew below.
  if (found != defaults.end() && found->second) return *found->second;
  return *(defaults[std::string(shader)] = Create<Material>(shader));
}

Ref<Material> Material::Clone() const {
  const Ref<Material> copy = Create<Material>(_shader->Name());
  copy->SetName(Name());
  copy->_values = _values;
  // Only the references are copied, so both materials share the textures themselves.
  copy->_textures = _textures;
  return copy;
}

void Material::SetShader(std::string_view name) {
  const Shader* shader = Shader::Find(name);
  // Raised before `_shader` changes, so the material keeps its old shader. After a successful
  // change, values set earlier stay under their names.
  if (!shader) throw KeyNotFoundError(fmt::format("there is no shader \"{}\"", name));
  _shader = shader;
}

Color Material::GetColor(std::string_view name) const {
  const Vector4 value = GetVector(name);
  return {value.x, value.y, value.z, value.w};
}

Vector4 Material::GetVector(std::string_view name) const {
  const auto found = _values.find(name);
  return found == _values.end() ? _shader->DefaultOf(name) : found->second;
}

void Material::SetVector(std::string_view name, Vector4 value) { Assign(_values, name, value); }

Ref<Texture> Material::GetTexture(std::string_view name) const {
  const auto found = _textures.find(name);
  // Null for one that is not set; a draw that brings no texture of its own then samples plain
  // white.
  return found == _textures.end() ? nullptr : found->second;
}

void Material::SetTexture(std::string_view name, Ref<Texture> texture) { Assign(_textures, name, std::move(texture)); }

void Material::SetSpriteUv(Rect uv) {
  SetFloat("_SpriteUV_Width", uv.width);
  SetFloat("_SpriteUV_Height", uv.height);
  SetFloat("_SpriteUV_X", uv.x);
  SetFloat("_SpriteUV_Y", uv.y);
}

}  // namespace quorlen
