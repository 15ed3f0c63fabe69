/*
 * Keeps the shaders by name and answers what a property is worth when a material leaves it unset.
 * A shader enters the registry in its constructor, and the built-in ones do so as `kBuiltIn` is
 * initialised. The registry holds plain pointers and views of the names, and nothing is taken out
 * of it, so a shader and its name must last as long as anyone may look it up.
 */
#include "platform/render/shader.h"

#include <algorithm>
#include <map>

namespace quorlen {
namespace {

// Made at the first call, so a shader defined at namespace scope in another source file can
// register whichever file is initialised first.
std::map<std::string_view, const Shader*>& Shaders() {
  static std::map<std::string_view, const Shader*> shaders;
  return shaders;
}

using Default = std::pair<std::string_view, Vector4>;

// Puts the default clip rectangle so far out that it does not cut a scene of ordinary size.
constexpr float kFar = 1e9f;
// Of the properties that are declared for every shader.
const Default kCommonDefaults[] = {{"_Color", Vector4(1)},           {"_SpriteUV_Width", Vector4(1)},
                                   {"_SpriteUV_Height", Vector4(1)}, {"_MinX", Vector4(-kFar)},
                                   {"_MinY", Vector4(-kFar)},        {"_MaxX", Vector4(kFar)},
                                   {"_MaxY", Vector4(kFar)}};

constexpr std::string_view kPlain = "vec4 Shade() { return BaseColor(); }";
constexpr std::string_view kClipped = "vec4 Shade() { ClipToWorldRect(); return BaseColor(); }";

// A fixed sun, light from the sky, and a little from the far side.
constexpr std::string_view kLit = R"(
vec4 Shade() {
  ClipToWorldRect();
  vec3 normal = normalize(vNormal);
  float light = 0.5 + 0.12 * normal.y + 0.45 * max(dot(normal, vec3(0.48, 0.8, -0.36)), 0.0) +
                0.28 * max(normal.z, 0.0);
  return BaseColor() * vec4(vec3(light), 1.0);
})";

// "_MainTex" goes once round the horizon and from pole to pole. "_Rotation" is in degrees.
constexpr std::string_view kSky = R"(
uniform float _Rotation;
vec4 Shade() {
  vec3 view = normalize(vWorld - uEye);
  vec2 uv = vec2(fract((degrees(atan(view.x, view.z)) + _Rotation) / 360.0), degrees(asin(view.y)) / 180.0 + 0.5);
  return vec4(textureLod(_MainTex, uv, 0.0).rgb * _Color.rgb, 1.0);
})";

// Fades over about one pixel at the rim: if the radius changes by 0.01 per pixel, alpha is 1 at
// 0.49, 0.5 at 0.495 and 0 from 0.5 on. The lower limit prevents a division by zero.
constexpr std::string_view kCircular = R"(
vec4 Shade() {
  float radius = length(SpriteUv() - 0.5);
  return BaseColor() * vec4(1.0, 1.0, 1.0, clamp((0.5 - radius) / max(fwidth(radius), 1e-5), 0.0, 1.0));
})";

// Each element is constructed in place, so the address that its constructor registers is the one
// it keeps. Where no blend is given, it is `Alpha`.
const Shader kBuiltIn[] = {Shader({"UI/Default", kPlain}),
                           Shader({"Sprites/Default", kPlain}),
                           Shader({"Particles/Alpha", kClipped}),
                           Shader({"Particles/Additive", kClipped, Shader::Blend::Additive}),
                           Shader({"Unlit", kClipped, Shader::Blend::Opaque}),
                           Shader({"Lit", kLit, Shader::Blend::Opaque}),
                           Shader({"Skybox/Panoramic", kSky}),
                           Shader({"CurOut/Circular", kCircular})};

}  // namespace

Shader::Shader(Definition definition) : _definition(std::move(definition)) { Shaders()[Name()] = this; }

const Shader* Shader::Find(std::string_view name) {
  const auto found = Shaders().find(name);
  return found == Shaders().end() ? nullptr : found->second;
}

// The shader's own defaults win over the common ones, so it may give even "_Color" another start
// value.
Vector4 Shader::DefaultOf(std::string_view property) const {
  const auto own = std::ranges::find(_definition.defaults, property, &Default::first);
  if (own != _definition.defaults.end()) return own->second;
  const auto* common = std::ranges::find(kCommonDefaults, property, &Default::first);
  return common == std::end(kCommonDefaults) ? Vector4(0) : common->second;
}

}  // namespace quorlen
