#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/maths.h"

namespace quorlen {

// A way of colouring surfaces, found by name. Define one at namespace scope, in any folder.
//
// Built in are "UI/Default", "Sprites/Default", "Particles/Alpha", "Particles/Additive", "Unlit", "Lit",
// "Skybox/Panoramic" and "CurOut/Circular". The particle shaders, "Unlit" and "Lit" leave out what lies beyond the
// world rectangle "_MinX", "_MinY", "_MaxX", "_MaxY".
class Shader {
 public:
  // Opaque surfaces are drawn first, show their front alone and write depth. The others are drawn in sorting order.
  enum class Blend { Opaque, Alpha, Additive };

  struct Definition {
    std::string_view name;
    // GLSL ES 3.00 that defines `vec4 Shade()`. Its float, vec4 and sampler2D uniforms are the material's properties.
    // Declared for it are:
    //   vec4 vColor; vec2 vUv; vec3 vWorld, vNormal; vec2 vScreen (0 to 1 across the target)
    //   sampler2D _MainTex; vec4 _Color
    //   vec4 BaseColor()       the texture times the vertex colour times "_Color"
    //   vec2 SpriteUv()        vUv from 0 to 1 across "_SpriteUV_X", "_SpriteUV_Y", "_SpriteUV_Width" and "_Height"
    //   void ClipToWorldRect()
    std::string_view source;
    Blend blend = Blend::Alpha;
    // For properties that a material leaves unset; a float takes x. Otherwise they are 0, and textures are white.
    std::vector<std::pair<std::string_view, Vector4>> defaults;
  };

  explicit Shader(Definition definition);
  Shader(const Shader&) = delete;

  // Null when there is none.
  static const Shader* Find(std::string_view name);

  std::string_view Name() const { return _definition.name; }
  bool IsOpaque() const { return _definition.blend == Blend::Opaque; }
  Vector4 DefaultOf(std::string_view property) const;

 private:
  friend class Gpu;

  Definition _definition;
};

}  // namespace quorlen
