/*
 * Describes to scripts the maths types, streams, animation curves, byte buffers, encodings and the
 * base object class. Two templates hold what several maths types share: one the arithmetic, the
 * other what the vectors have in common, which ends by calling the first. Constructing the
 * constant near the end only hands over a function; the descriptions are added when that function
 * is called with the `Types` to fill. Names that begin with two underscores are the script
 * operators, and one name may be given to several overloads.
 */
#include <fmt/core.h>

#include "platform/base/animation_curve.h"
#include "platform/base/encoding.h"
#include "platform/base/memory_stream.h"
#include "platform/reflect/type.h"
#include "platform/script/byte_buffer.h"
#include "platform/script/script_vm.h"

namespace quorlen {
namespace {

// Wraps the operators of `V` in plain static functions, because `Method` takes the address of one
// definite function as its template argument. `V` needs +, -, *, /, == and a `Lerp`, which the
// vectors and `Color` both have.
template <class V>
struct Arithmetic {
  static V Add(V a, V b) { return a + b; }
  static V Subtract(V a, V b) { return a - b; }
  static V Multiply(V a, V b) { return a * b; }
  static V Scale(V v, float k) { return v * k; }
  // A script may write `2 * v` as well as `v * 2`. The number then comes first, so this overload
  // takes the arguments in that order and gives the same result.
  static V ScaleFromLeft(float k, V v) { return v * k; }
  static V Divide(V v, float k) { return v / k; }
  static bool Equal(V a, V b) { return a == b; }
  static V Mix(V from, V to, float t) { return Lerp(from, to, t); }

  static void Describe(Type<V>& type) {
    type.template Method<&Add>("__add").template Method<&Subtract>("__sub").template Method<&Divide>("__div");
    // Three overloads share "__mul" and differ in their argument types: value by number, number by
    // value, and value by value. The last works component by component, so (1, 2) * (3, 4) is (3,
    // 8) and not a dot product.
    type.template Method<&Scale>("__mul").template Method<&ScaleFromLeft>("__mul").template Method<&Multiply>("__mul");
    type.template Method<&Equal>("__eq").template Method<&Mix>("Lerp");
  }
};

// What the vectors of two, three and four components have in common. `Color` takes only the
// arithmetic, since it has no x and y and is given no length or distance.
template <class V>
struct Geometry {
  static V Negate(V v) { return -v; }
  static float Dot(V a, V b) { return glm::dot(a, b); }
  static float Distance(V a, V b) { return glm::distance(a, b); }
  static float Magnitude(V v) { return glm::length(v); }
  static V Zero() { return V(0); }
  static V One() { return V(1); }
  static std::string Text(V v) {
    std::string text;
    // The first pass writes the opening bracket and later ones a comma, so (1.5, 2.5) becomes
    // "(1.5, 2.5)" without a special case after the loop.
    for (int i = 0; i < V::length(); ++i) text += fmt::format("{}{}", i ? ", " : "(", v[i]);
    return text + ')';
  }

  // Describes only what fits every size of vector, so just x and y are named here. The description
  // is returned for the caller to chain the constructor, z and w onto.
  static Type<V> Add(Types& types, std::string_view name) {
    Type<V> type = types.Add<V>(name);
    type.AnyThread().template Property<&V::x>("x").template Property<&V::y>("y");
    type.template Method<&Negate>("__unm").template Method<&Text>("ToString");
    type.template Method<&Dot>("Dot").template Method<&Distance>("Distance");
    type.template Property<&Magnitude>("magnitude").template Property<&Normalized<V>>("normalized");
    type.template Property<&Zero>("zero").template Property<&One>("one");
    Arithmetic<V>::Describe(type);
    return type;
  }
};

void DescribeMaths(Types& types) {
  // The defaults stand for the last arguments when a script leaves them out. There is one for each
  // parameter here, so a vector can be made from no arguments at all.
  Geometry<Vector2>::Add(types, "Engine.Vector2").Constructor<float, float>(Defaults(0, 0));
  Geometry<Vector3>::Add(types, "Engine.Vector3")
      .Constructor<float, float, float>(Defaults(0, 0, 0))
      .Property<&Vector3::z>("z")
      .Method<[](Vector3 a, Vector3 b) { return glm::cross(a, b); }>("Cross");
  Geometry<Vector4>::Add(types, "Engine.Vector4")
      .Constructor<float, float, float, float>(Defaults(0, 0, 0, 0))
      .Property<&Vector4::z>("z")
      .Property<&Vector4::w>("w");

  // Scripts give x, y, z, w, but the C++ constructor takes w first, so a factory reorders them; a
  // plain constructor would silently mix up the components. The defaults 0, 0, 0, 1 make the
  // rotation that turns nothing.
  types.Add<Quaternion>("Engine.Quaternion")
      .AnyThread()
      .Factory<[](float x, float y, float z, float w) { return Quaternion(w, x, y, z); }>(Defaults(0, 0, 0, 1))
      .Property<&Quaternion::x>("x")
      .Property<&Quaternion::y>("y")
      .Property<&Quaternion::z>("z")
      .Property<&Quaternion::w>("w")
      .Property<[] { return Quaternion(); }>("identity")
      .Property<&ToEuler>("eulerAngles")
      .Method<&FromEuler>("Euler")
      .Method<[](float x, float y, float z) {
        // The braces build the one vector that `FromEuler` takes, so both forms of "Euler" share
        // its units and order of rotation.
        return FromEuler({x, y, z});
      }>("Euler")
      .Method<[](Vector3 forward) { return LookRotation(forward); }>("LookRotation")
      .Method<&Slerp>("Slerp")
      .Method<[](Quaternion a, Quaternion b) { return a * b; }>("__mul")
      .Method<[](Quaternion q, Vector3 v) { return q * v; }>("__mul")
      .Method<[](Quaternion a, Quaternion b) { return a == b; }>("__eq");

  // Kept in a variable because `Describe` below needs a reference to add to. Alpha defaults to 1,
  // so a colour made from three numbers is opaque.
  Type<Color> color = types.Add<Color>("Engine.Color");
  color.AnyThread()
      .Constructor<float, float, float, float>(Defaults(0, 0, 0, 1))
      .Property<&Color::r>("r")
      .Property<&Color::g>("g")
      .Property<&Color::b>("b")
      .Property<&Color::a>("a")
      .Method<[](Color c) { return fmt::format("RGBA({}, {}, {}, {})", c.r, c.g, c.b, c.a); }>("ToString");
  Arithmetic<Color>::Describe(color);

  types.Add<Rect>("Engine.Rect")
      .AnyThread()
      .Constructor<float, float, float, float>(Defaults(0, 0, 0, 0))
      .Property<&Rect::x>("x")
      .Property<&Rect::y>("y")
      .Property<&Rect::width>("width")
      .Property<&Rect::height>("height")
      .Property<&Rect::Min>("min")
      .Property<&Rect::Max>("max")
      .Property<&Rect::Size>("size")
      .Property<&Rect::Center>("center")
      .Method<&Rect::Contains>("Contains")
      .Method<[](Rect a, Rect b) { return a == b; }>("__eq");
}

size_t ReadInto(Stream& stream, ByteBuffer& buffer, int offset, int count) {
  // Subtracting the offset, rather than adding it to the count, cannot overflow once both are
  // known not to be negative. With 10 bytes, offset 4 and count 7, 7 > 6 raises; count 6 just
  // fits, and so does offset 10 with count 0.
  if (offset < 0 || count < 0 || count > buffer.Length() - offset) {
    throw OutOfRangeError(fmt::format("{} bytes from {} are outside the buffer", count, offset));
  }
  return stream.Read({buffer.Data() + offset, static_cast<size_t>(count)});
}

void DescribeStreams(Types& types) {
  types.AddEnum<SeekOrigin>("Engine.SeekOrigin",
                            {{"Begin", SeekOrigin::Begin}, {"Current", SeekOrigin::Current}, {"End", SeekOrigin::End}});
  types.AddEnum<FileMode>("Engine.FileMode", {{"CreateNew", FileMode::CreateNew},
                                              {"Create", FileMode::Create},
                                              {"Open", FileMode::Open},
                                              {"OpenOrCreate", FileMode::OpenOrCreate},
                                              {"Truncate", FileMode::Truncate},
                                              {"Append", FileMode::Append}});
  types.AddEnum<FileAccess>(
      "Engine.FileAccess",
      {{"Read", FileAccess::Read}, {"Write", FileAccess::Write}, {"ReadWrite", FileAccess::ReadWrite}});
  // A stream has no constructor here, so scripts make one of the two derived kinds below. "Close"
  // and "Dispose" are the same call.
  types.Add<Stream>("Engine.Stream")
      .Property<&Stream::Length>("Length")
      .Property<&Stream::Position, &Stream::SetPosition>("Position")
      .Method<&ReadInto>("Read")
      .Method<&Stream::Write>("Write")
      .Method<&Stream::Seek>("Seek")
      .Method<&Stream::Close>("Close")
      .Method<&Stream::Close>("Dispose");
  // One default for three parameters covers the last: without an access the file is opened for
  // reading and writing, while the name and the mode must be given.
  types.Add<FileStream, Stream>("Engine.FileStream")
      .Constructor<std::string, FileMode, FileAccess>(Defaults(FileAccess::ReadWrite))
      .Property<&FileStream::Name>("Name")
      .Method<&FileStream::ReadByte>("ReadByte");
  types.Add<MemoryStream, Stream>("Engine.MemoryStream")
      .Constructor<std::string>(Defaults(""))
      .Method<&MemoryStream::Bytes>("ToArray");
}

// The lambda captures nothing, so that it converts to the plain function pointer `TypeModule`
// takes.
const TypeModule kTypes([](Types& types) {
  DescribeMaths(types);
  DescribeStreams(types);

  types.Add<Keyframe>("Engine.Keyframe")
      .Constructor<float, float, std::optional<float>, std::optional<float>>()
      .Field<&Keyframe::time>("time")
      .Field<&Keyframe::value>("value")
      .Field<&Keyframe::inTangent>("inTangent")
      .Field<&Keyframe::outTangent>("outTangent");
  // "keys" is read and written through functions, so an assignment from a script goes through
  // `SetKeys` and not straight into the curve's data.
  types.Add<AnimationCurve>("Engine.AnimationCurve")
      .Constructor<std::vector<Keyframe>>()
      .Field<&AnimationCurve::Keys, &AnimationCurve::SetKeys>("keys")
      .Method<&AnimationCurve::Evaluate>("Evaluate");

  // Each `Doc` belongs to the method just before it, so the two must be moved together. "GetType"
  // looks up the object's own class and raises if that is not described.
  types.Add<Object>("Engine.Object")
      .About(
          "What the engine owns: scene objects, components and assets. Using one that is destroyed raises; "
          "`Client.IsAlive(object)` tells.")
      .Property<&Object::Name, &Object::SetName>("name")
      .Method<&Object::InstanceId>("GetInstanceID")
      .Doc("Above 0, and never given to another object.")
      .Method<[](const Object& object) -> const TypeInfo& { return TypeInfo::Of(object); }>("GetType")
      .Doc("Its class, as `object:AddComponent` takes it.")
      .Method<&Object::Destroy>("Destroy")
      .Doc("Destroys it at the end of the frame.")
      .Method<&Object::DestroyImmediate>("DestroyImmediate")
      .Doc("Destroys it now. A handler may destroy the object that is calling it.");

  // The two constructors are told apart by their argument, a number or a string. The length is
  // given twice, as a property and for the script's length operator.
  types.Add<ByteBuffer>("Engine.ByteBuffer")
      .AnyThread()
      .Constructor<int>()
      .Constructor<std::string>()
      .Property<&ByteBuffer::Length>("Length")
      .Method<&ByteBuffer::Length>("__len")
      .Method<&ByteBuffer::ToString>("ToString")
      .Indexer<&ByteBuffer::At, &ByteBuffer::SetAt>();

  // "Default" is a second name for UTF8, so the two compare equal.
  types.AddEnum<Encoding>("Engine.Encoding", {{"UTF8", Encoding::UTF8},
                                              {"Default", Encoding::UTF8},
                                              {"ASCII", Encoding::ASCII},
                                              {"Unicode", Encoding::Unicode},
                                              {"BigEndianUnicode", Encoding::BigEndianUnicode},
                                              {"UTF32", Encoding::UTF32}});

  types.Add<ScriptVm>("Engine.ScriptVm");
});

}  // namespace
}  // namespace quorlen
