#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace quorlen {

// A shader with values for its properties. A ".mat" file loads as one. A property that is not set reads as the
// shader's default.
class Material : public Asset {
 public:
  static void Describe(Type<Material>& type);

  // Raises when no shader has that name.
  explicit Material(std::string_view shader = "Unlit");

  // The shared material of a shader, with nothing set.
  static Material& DefaultFor(std::string_view shader);
  Ref<Material> Clone() const;

  const Shader& GetShader() const { return *_shader; }
  void SetShader(std::string_view name);

  float GetFloat(std::string_view name) const { return GetVector(name).x; }
  void SetFloat(std::string_view name, float value) { SetVector(name, {value, 0, 0, 0}); }
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value) { SetVector(name, {value.r, value.g, value.b, value.a}); }
  Vector4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value);
  Ref<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Ref<Texture> texture);

  Color MainColor() const { return GetColor("_Color"); }
  void SetMainColor(Color color) { SetColor("_Color", color); }
  Ref<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Ref<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
  // The part of the texture that the shader's `SpriteUv` spans.
  void SetSpriteUv(Rect uv);

 private:
  const Shader* _shader;
  std::map<std::string, Vector4, std::less<>> _values;
  std::map<std::string, Ref<Texture>, std::less<>> _textures;
};

}  // namespace quorlen
