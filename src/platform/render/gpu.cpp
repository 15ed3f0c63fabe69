/*
 * Draws items with OpenGL ES. `Begin` chooses the target, resets the state and clears; it also
 * stores the view that later `Draw` calls and their helpers read, so it must come first. `Draw`
 * sets the program, blending, stencil and clip anew for each item, so none depends on what the one
 * before left. Programs are compiled and geometry is uploaded on first use, and geometry again
 * when it is marked stale. The screen is itself a texture, copied to the window in a separate
 * step.
 */
#include "platform/render/gpu.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <glm/matrix.hpp>
#include <unordered_map>

#include "platform/base/log.h"
#include "platform/render/screen.h"

namespace quorlen {
namespace {

constexpr std::string_view kVertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aNormal;
uniform mat4 uModel, uModelToClip;
uniform mat3 uNormals;
uniform vec4 uTint;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld, vNormal;
void main() {
  vColor = aColor * uTint;
  vUv = aUv;
  vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
  vNormal = uNormals * aNormal;
  gl_Position = uModelToClip * vec4(aPosition, 1.0);
})";

constexpr std::string_view kFragmentHead = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld, vNormal;
out vec4 oColor;
uniform vec3 uEye;
uniform vec2 uTargetSize;
uniform float uAlphaCutoff;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _MinX, _MinY, _MaxX, _MaxY, _SpriteUV_X, _SpriteUV_Y, _SpriteUV_Width, _SpriteUV_Height;
#define vScreen (gl_FragCoord.xy / uTargetSize)
vec4 BaseColor() { return texture(_MainTex, vUv) * vColor * _Color; }
vec2 SpriteUv() { return (vUv - vec2(_SpriteUV_X, _SpriteUV_Y)) / vec2(_SpriteUV_Width, _SpriteUV_Height); }
void ClipToWorldRect() {
  if (vWorld.x < _MinX || vWorld.y < _MinY || vWorld.x > _MaxX || vWorld.y > _MaxY) discard;
}
#line 1
)";

// A discarded pixel leaves the stencil as it was, too, so a mask takes the shape of its picture.
constexpr std::string_view kFragmentTail = R"(
void main() {
  oColor = Shade();
  if (oColor.a < uAlphaCutoff) discard;
})";

// What is fainter than this is no part of a mask.
constexpr float kMaskCutoff = 0.002f;

Ref<RenderTexture> screenTarget;
Gpu::View view;

std::string InfoLog(GLuint object, decltype(&glGetShaderInfoLog) read) {
  char text[1024] = "";
  read(object, sizeof text, nullptr, text);
  return text;
}

// Gives what the compiler said.
std::string Attach(GLuint program, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  // This only marks the shader, which lives on while it is attached, so its log can still be read.
  glDeleteShader(shader);
  return InfoLog(shader, glGetShaderInfoLog);
}

void Switch(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

void SetBlend(Shader::Blend blend, bool mirrored) {
  const bool opaque = blend == Shader::Blend::Opaque;
  Switch(GL_BLEND, !opaque);
  Switch(GL_CULL_FACE, opaque);
  // Mirroring reverses the winding of the triangles, so the front is the other way round.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  glDepthMask(opaque);
  const GLenum kept = blend == Shader::Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
  // Alpha is added at full weight, so coverage builds up: in ordinary blending 0.5 over 0.5 gives
  // 0.5 + 0.5 * 0.5 = 0.75, where weighting it by itself would leave 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, kept, GL_ONE, kept);
}

void SetStencil(Stencil stencil) {
  constexpr GLenum kOps[] = {GL_KEEP, GL_INCR, GL_DECR};
  // A push at depth 0 needs the test on as well, since the stencil is not written without it. It
  // matches 0 and leaves 1; draws at depth 1 then match, and the pop at depth 1 brings back 0.
  Switch(GL_STENCIL_TEST, stencil.depth > 0 || stencil.op != Stencil::Op::Keep);
  glStencilFunc(GL_EQUAL, stencil.depth, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, kOps[static_cast<int>(stencil.op)]);
  glColorMask(stencil.writesColor, stencil.writesColor, stencil.writesColor, stencil.writesColor);
}

void SetClip(const std::optional<Rect>& clip, const Matrix4& modelToClip) {
  Switch(GL_SCISSOR_TEST, clip.has_value());
  if (!clip) return;
  const Vector2 size = view.target->Size();
  // These start the wrong way round, so the first corner replaces both.
  Vector2 min = size, max(0);
  for (const Vector2& share : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
    const Vector4 corner = modelToClip * Vector4(clip->Min() + glm::max(clip->Size(), 0.f) * share, 0, 1);
    // From -1..1 to pixels: on a target 800 wide, -0.5 becomes 200. The clamping below leaves a
    // clip that is wholly off one side without width or height, so nothing is drawn.
    const Vector2 pixel = glm::round((Vector2(corner) / corner.w + 1.f) / 2.f * size);
    const Vector2 inside(Clamp(pixel.x, 0, size.x), Clamp(pixel.y, 0, size.y));
    min = glm::min(min, inside);
    max = glm::max(max, inside);
  }
  glScissor(ToInt(min.x), ToInt(min.y), ToInt(max.x - min.x), ToInt(max.y - min.y));
}

// Turns normals as the model turns its surfaces, even where an axis is scaled to nothing.
glm::mat3 NormalMatrix(const glm::mat3& m, bool mirrored) {
  // The cross products give the inverse transpose times the determinant without dividing by it, so
  // a scale of (2, 1, 0) still keeps a normal along z, with length 2. The determinant's sign is
  // undone for mirrored models; its size is not, so normals do not keep unit length.
  return glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1])) * (mirrored ? -1.f : 1.f);
}

}  // namespace

struct Gpu::Program {
  struct Property {
    std::string name;
    GLint location;
    GLenum type;
  };

  GLuint name = 0;  // 0 for a shader that does not compile
  GLint model, modelToClip, normals, tint, eye, targetSize, alphaCutoff;
  std::vector<Property> properties;
};

const Gpu::Program& Gpu::ProgramOf(const Shader& shader) {
  static std::unordered_map<const Shader*, Program> programs;
  // The entry is made before compiling, so a shader that fails is logged once and then found with
  // name 0. The key is an address, so a shader must stay where it is.
  const auto [entry, isNew] = programs.try_emplace(&shader);
  Program& program = entry->second;
  if (!isNew) return program;

  const GLuint name = glCreateProgram();
  Attach(name, GL_VERTEX_SHADER, std::string(kVertexSource));
  const std::string complaints =
      Attach(name, GL_FRAGMENT_SHADER, fmt::format("{}{}{}", kFragmentHead, shader._definition.source, kFragmentTail));
  glLinkProgram(name);
  GLint linked = 0, count = 0;
  glGetProgramiv(name, GL_LINK_STATUS, &linked);
  // Linking fails when either stage did not compile, so this one check covers both.
  if (!linked) {
    Log::Error("The shader \"{}\" does not compile: {}{}", shader.Name(), complaints,
               InfoLog(name, glGetProgramInfoLog));
    return program;
  }
  const auto at = [name](const char* uniform) { return glGetUniformLocation(name, uniform); };
  program = {name,        at("uModel"), at("uModelToClip"), at("uNormals"),
             at("uTint"), at("uEye"),   at("uTargetSize"),  at("uAlphaCutoff")};
  glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
  for (GLint index = 0; index < count; ++index) {
    char uniform[128];
    GLint size;
    GLenum type;
    glGetActiveUniform(name, index, sizeof uniform, nullptr, &size, &type, uniform);
    const GLint location = at(uniform);
    // These two have types that `SetProperties` fills from the material, which would overwrite
    // what `Draw` has set. The other built-in uniforms of the vertex stage and the head have types
    // that it skips, or are meant for the material.
    if (location != program.tint && location != program.alphaCutoff)
      program.properties.push_back({uniform, location, type});
  }
  return program;
}

void Gpu::SetProperties(const Program& program, const DrawItem& item) {
  GLint unit = 0;
  for (const auto& [name, location, type] : program.properties) {
    if (type == GL_FLOAT) {
      glUniform1f(location, item.material->GetFloat(name));
    } else if (type == GL_FLOAT_VEC4) {
      const Vector4 value = item.material->GetVector(name);
      glUniform4fv(location, 1, &value.x);
    } else if (type == GL_SAMPLER_2D) {
      Texture* texture = item.texture && name == "_MainTex" ? item.texture : item.material->GetTexture(name).Get();
      glActiveTexture(GL_TEXTURE0 + unit);
      // A texture cannot be read while it is drawn into.
      (texture && texture != view.target ? *texture : Texture::White()).Bind();
      glUniform1i(location, unit++);
    }
  }
}

void Gpu::Bind(Geometry& geometry) {
  // Asked before `Name`, which makes the array.
  const bool isNew = !geometry._layout.Exists();
  glBindVertexArray(geometry._layout.Name());
  // The exchange stands first so that the flag is cleared for new geometry too; otherwise the next
  // draw would upload it again.
  if (!std::exchange(geometry._stale, false) && !isNew) return;
  const auto upload = [](GLenum target, GpuHandle& buffer, const auto& list) {
    glBindBuffer(target, buffer.Name());
    glBufferData(target, list.size() * sizeof list[0], list.data(), GL_DYNAMIC_DRAW);
  };
  // The vertex array bound above records the index buffer, and the vertex buffer stays bound for
  // the attribute pointers below, which record it. Later uploads reuse both buffers, so the
  // pointers are set once.
  upload(GL_ARRAY_BUFFER, geometry._vertexBuffer, geometry._vertices);
  upload(GL_ELEMENT_ARRAY_BUFFER, geometry._indexBuffer, geometry._indices);
  if (!isNew) return;
  constexpr struct {
    GLint size;
    GLenum type;
    size_t offset;
  } kAttributes[] = {{3, GL_FLOAT, offsetof(Vertex, position)},
                     {4, GL_UNSIGNED_BYTE, offsetof(Vertex, color)},
                     {2, GL_FLOAT, offsetof(Vertex, uv)},
                     {3, GL_FLOAT, offsetof(Vertex, normal)}};
  for (GLuint index = 0; const auto& [size, type, offset] : kAttributes) {
    glEnableVertexAttribArray(index);
    // Only the colour bytes are normalised, so 255 reads as 1.0.
    glVertexAttribPointer(index++, size, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
  }
}

RenderTexture& Gpu::ScreenTarget() {
  if (screenTarget && screenTarget->Size() != Screen::Size()) screenTarget->DestroyImmediate();
  if (!screenTarget) screenTarget = Asset::Create<RenderTexture>(Screen::Width(), Screen::Height(), 24);
  return *screenTarget;
}

RenderTexture* Gpu::LastScreenTarget() { return screenTarget.Get(); }

void Gpu::CopyScreenToWindow(int width, int height) {
  if (!screenTarget) return;
  screenTarget->BindAsTarget();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A scissor left on would cut the copy as well.
  SetClip(std::nullopt, {});
  glBlitFramebuffer(0, 0, screenTarget->Width(), screenTarget->Height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
}

void Gpu::Begin(const View& next, std::optional<Color> clearTo, bool clearDepth) {
  view = next;
  if (!view.target) view.target = &ScreenTarget();
  view.target->BindAsTarget();
  // Clearing obeys the scissor, the colour mask and the depth mask, so what the last draw left
  // must be undone first.
  SetClip(std::nullopt, {});
  SetStencil({});
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  if (clearTo) glClearColor(clearTo->r, clearTo->g, clearTo->b, clearTo->a);
  glClear(GL_STENCIL_BUFFER_BIT | (clearTo ? GL_COLOR_BUFFER_BIT : 0) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
}

void Gpu::Draw(const DrawItem& item) {
  const size_t available = item.geometry->Indices().size();
  // This also keeps the subtraction below from wrapping round. With 36 indices and a first of 6,
  // `kAllIndices` is cut to 30.
  if (item.firstIndex >= available || item.indexCount == 0) return;
  const Shader& shader = item.material->GetShader();
  const Program& program = ProgramOf(shader);
  if (!program.name) return;

  const Matrix4 modelToClip = view.worldToClip * item.model;
  const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
  const glm::mat3 normals = NormalMatrix(glm::mat3(item.model), mirrored);
  glUseProgram(program.name);
  glUniformMatrix4fv(program.model, 1, GL_FALSE, &item.model[0].x);
  glUniformMatrix4fv(program.modelToClip, 1, GL_FALSE, &modelToClip[0].x);
  glUniformMatrix3fv(program.normals, 1, GL_FALSE, &normals[0].x);
  glUniform4f(program.tint, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
  glUniform3fv(program.eye, 1, &view.eye.x);
  glUniform2f(program.targetSize, view.target->Size().x, view.target->Size().y);
  // At -1 an alpha of 0 still passes. Push and pop share one cutoff, so a pop can take back the
  // same pixels.
  glUniform1f(program.alphaCutoff, item.stencil.op == Stencil::Op::Keep ? -1 : kMaskCutoff);
  SetProperties(program, item);
  SetBlend(shader._definition.blend, mirrored);
  SetStencil(item.stencil);
  SetClip(item.clip, modelToClip);
  Bind(*item.geometry);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(std::min<size_t>(item.indexCount, available - item.firstIndex)),
                 GL_UNSIGNED_INT, reinterpret_cast<void*>(item.firstIndex * sizeof(uint32_t)));
  ++drawCalls;
}

}  // namespace quorlen
