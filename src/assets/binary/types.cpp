#include "assets/binary/asset_bundle_path_maper.h"
#include "assets/binary/asset_path_map_file.h"
#include "assets/binary/binary_file_tools.h"
#include "platform/base/encoding.h"
#include "platform/reflect/type.h"
#include "platform/script/byte_buffer.h"

namespace quorlen {
namespace {

// A script's table with the methods "WriteTo" and "ReadTo".
class TableBitFile final : public IBitFile {
 public:
  explicit TableBitFile(ScriptTable table) : _table(std::move(table)) {}

  const ScriptTable& Table() const { return _table; }
  void WriteTo(BitWriter& writer) override { Function("WriteTo").Call(_table, writer); }
  void ReadTo(BitReader& reader) override { Function("ReadTo").Call(_table, reader); }

 private:
  ScriptFunction Function(std::string_view name) const {
    ScriptFunction function = _table.Get<ScriptFunction>(name);
    if (!function) throw InvalidCastError(fmt::format("the table has no function {}", name));
    return function;
  }

  ScriptTable _table;
};

// Has `fill` read into a script's object, and gives that back as the script knows it.
template <auto fill, class Source>
Value Filled(Source source, std::shared_ptr<IBitFile> obj) {
  if (!obj) throw MissingArgumentError("the object is missing");
  fill(source, *obj);
  const auto* scripted = dynamic_cast<TableBitFile*>(obj.get());
  return scripted ? Value(scripted->Table()) : Value(obj);
}

void ReadObject(BitReader& reader, IBitFile& obj) { reader.ReadObject(obj); }
void ReadBuffer(const ByteBuffer& data, IBitFile& obj) { BitReadHelper::ReadToBytes(data.ToString(), obj); }

template <class T>
void WriteAs(BitWriter& writer, T value) {
  writer.Write(value);
}

void WriteNumber(BitWriter& writer, const Value& number) {
  if (const auto* real = number.If<double>()) return writer.Write(*real);
  const auto* integer = number.If<int64_t>();
  if (!integer) throw InvalidCastError("a text, a number, a boolean or a record was expected");
  if (!std::in_range<int32_t>(*integer)) throw OverflowError("the number is no int32: name its type");
  writer.Write(static_cast<int32_t>(*integer));
}

void WriteCharacter(BitWriter& writer, std::string_view character) {
  const std::string units = Encode(character, Encoding::Unicode);
  if (units.size() != sizeof(char16_t)) throw ArgumentError("one character of 1 to 3 bytes was expected");
  writer.Write(little_endian::NumberOf<char16_t>(units));
}

void DescribeRecords(Types& types) {
  types.Add<IBitFile>("IBitFile")
      .FromTable<TableBitFile>()
      .Method<&IBitFile::WriteTo>("WriteTo")
      .Method<&IBitFile::ReadTo>("ReadTo");
  types.Add<AssetPathMapFile, IBitFile>("Asset.AssetPathMapFile")
      .Constructor<>()
      .Property<&AssetPathMapFile::Maper>("Maper")
      .Method<&AssetPathMapFile::Read>("Read");

  types.Add<BitWriter>("BitWriter")
      .Constructor<std::shared_ptr<Stream>>()
      .Method<&WriteAs<std::string_view>>("Write", Defaults(""))
      .Method<&WriteAs<bool>>("Write")
      .Method<&WriteAs<IBitFile&>>("Write")
      .Method<&WriteNumber>("Write")
      .Method<&WriteAs<std::string_view>>("WriteBytes", Defaults(""))
      .Method<&WriteAs<std::string_view>>("WriteString", Defaults(""))
      .Method<&WriteAs<double>>("WriteDouble")
      .Method<&WriteAs<float>>("WriteFloat")
      .Method<&WriteAs<int16_t>>("WriteInt16")
      .Method<&WriteAs<int32_t>>("WriteInt32")
      .Method<&WriteAs<int64_t>>("WriteInt64")
      .Method<&WriteAs<uint16_t>>("WriteUInt16")
      .Method<&WriteAs<uint32_t>>("WriteUInt32")
      .Method<&WriteAs<uint64_t>>("WriteUInt64")
      .Method<&WriteAs<char16_t>>("WriteChar")
      .Method<&WriteCharacter>("WriteChar")
      .Method<&WriteAs<uint8_t>>("WriteByte")
      .Method<&WriteAs<bool>>("WriteBoolean");
  types.Add<BitReader>("BitReader")
      .Constructor<std::shared_ptr<Stream>>()
      .Method<&BitReader::ReadBytes>("ReadBytes")
      .Method<&BitReader::ReadString>("ReadString")
      .Method<&BitReader::ReadDouble>("ReadDouble")
      .Method<&BitReader::ReadFloat>("ReadFloat")
      .Method<&BitReader::ReadInt16>("ReadInt16")
      .Method<&BitReader::ReadInt32>("ReadInt32")
      .Method<&BitReader::ReadInt64>("ReadInt64")
      .Method<&BitReader::ReadUInt16>("ReadUInt16")
      .Method<&BitReader::ReadUInt32>("ReadUInt32")
      .Method<&BitReader::ReadUInt64>("ReadUInt64")
      .Method<&BitReader::ReadChar>("ReadChar")
      .Method<&BitReader::ReadByte>("ReadByte")
      .Method<&BitReader::ReadBoolean>("ReadBoolean")
      .Method<&Filled<&ReadObject, BitReader&>>("ReadObject");

  using SharedStream = std::shared_ptr<Stream>;
  constexpr auto fromPath = Overload<void(const std::string&, IBitFile&)>(&BitReadHelper::ReadTo);
  constexpr auto fromStream = Overload<void(SharedStream, IBitFile&)>(&BitReadHelper::ReadTo);
  types.Add<BitReadHelper>("BitReadHelper")
      .Method<&Filled<fromPath, std::string>>("ReadTo")
      .Method<&Filled<fromStream, SharedStream>>("ReadTo")
      .Method<&Filled<&ReadBuffer, const ByteBuffer&>>("ReadTo")
      .Method<&Filled<fromPath, std::string>>("ReadToPath")
      .Method<&Filled<&BitReadHelper::ReadToBytes, std::string>>("ReadToBytes");
  types.Add<BitWriterHelper>("BitWriterHelper")
      .Method<Overload<std::string(IBitFile&)>(&BitWriterHelper::WriteTo)>("WriteTo")
      .Method<Overload<void(IBitFile&, const std::string&)>(&BitWriterHelper::WriteTo)>("WriteTo")
      .Method<Overload<void(IBitFile&, SharedStream)>(&BitWriterHelper::WriteTo)>("WriteTo");
}

// The argument that a script has the writers append to: a `ByteBuffer`, or a sequence of byte values.
struct ByteList {
  void Append(std::string_view bytes) const {
    if (script::KindAt(L, index) != script::Kind::Table)
      return script::Marshal<ByteBuffer>::Read(L, index).Append(bytes);
    size_t length = script::SequenceLength(L, index);
    for (const unsigned char byte : bytes) {
      script::Push(L, ++length);
      script::Push(L, byte);
      script::SetEntry(L, index);
    }
  }

  lua_State* L;
  int index;
};

// An array of a record as the field itself, or nil while it is absent. A view that outlasts the array is empty.
template <class Record, class Element, std::optional<std::vector<Element>> Record::*field>
struct ArrayField {
  using Array = std::optional<std::vector<Element>>;

  static ArrayField Get(std::shared_ptr<Record> record) { return {std::move(record)}; }
  static void Set(Record& record, Array array) { record.*field = std::move(array); }

  std::shared_ptr<Record> record;
};

}  // namespace

template <>
struct script::Marshal<ByteList> {
  static bool Is(lua_State*, int) { return true; }
  static ByteList Read(lua_State* L, int index) { return {L, index}; }
};

template <class Record, class Element, std::optional<std::vector<Element>> Record::*field>
struct script::Marshal<ArrayField<Record, Element, field>> {
  using List = Marshal<std::vector<Element>>;

  static std::string Name(const ClassNamer& names) { return Nilable(List::Name(names)); }

  static auto& At(void* record) { return static_cast<Record*>(record)->*field; }
  static constexpr ViewKind kArrayView{
      .size = [](void* record) { return At(record) ? At(record)->size() : 0; },
      .pushAt = [](lua_State* L, void* record, size_t at) { List::kView.pushAt(L, &At(record).value(), at); },
      .setAt = [](lua_State* L, void* record, size_t at) { List::kView.setAt(L, &At(record).value(), at); }};

  static void Push(lua_State* L, const ArrayField<Record, Element, field>& array) {
    array.record&& At(array.record.get()) ? PushView(L, kArrayView, array.record) : PushNil(L);
  }
};

namespace {

using Tools = BinaryFileTools;

// The list gains all of the value or nothing.
template <class T>
void AppendAs(ByteList list, const T& value) {
  std::string bytes;
  Tools::ToBytes(bytes, value);
  list.Append(bytes);
}

void AppendInteger(ByteList list, int64_t value) {
  if (value < INT32_MIN || value > UINT32_MAX) throw OverflowError("the number does not fit in 32 bits");
  AppendAs(list, static_cast<uint32_t>(value));
}

using InfosField = ArrayField<ABFileInfos, ABFileInfo, &ABFileInfos::AllFileInfo>;

// Records or texts, as the first element is. A host list of records is one also while it is empty, so that an empty
// list read from a file is written back with its tag.
void AppendArray(ByteList list, const std::vector<Value>& elements) {
  const int array = list.index + 1;
  const bool records = script::ViewedContainer(list.L, array, script::Marshal<std::vector<ABFileInfo>>::kView) ||
                       script::ViewedContainer(list.L, array, script::Marshal<InfosField>::kArrayView);
  if (records || (!elements.empty() && elements.front().IfObject<ABFileInfo>())) {
    return AppendAs(list, script::Marshal<std::vector<ABFileInfo>>::Read(list.L, list.index + 1));
  }
  AppendAs(list, script::Marshal<std::vector<std::string>>::Read(list.L, list.index + 1));
}

void AppendTag(ByteList list, std::string_view tag) {
  std::string bytes;
  Tools::ToBytesChars(bytes, tag);
  list.Append(bytes);
}

template <auto get>
auto GetAt(std::string_view data, int position) {
  auto value = get(data, position);
  return std::pair(std::move(value), position);
}

template <class Record, auto tryGet>
std::tuple<bool, int, Record> TryGetAt(std::string_view data, int position) {
  Record record;
  const bool read = tryGet(data, position, record);
  return {read, position, std::move(record)};
}

void DescribeBundleTools(Types& types) {
  types.Add<Tools>("Framework.Asset.BinaryFileTools")
      .Method<&AppendInteger>("ToBytes")
      .Method<&AppendAs<std::string_view>>("ToBytes", Defaults(""))
      .Method<&AppendAs<ABFileLoadInfo>>("ToBytes")
      .Method<&AppendAs<ABFileDownloadInfo>>("ToBytes")
      .Method<&AppendAs<ABFileInfo>>("ToBytes")
      .Method<&AppendArray>("ToBytes")
      .Method<&AppendAs<int32_t>>("ToBytesInt32")
      .Method<&AppendAs<uint32_t>>("ToBytesUInt32")
      .Method<&AppendAs<std::string_view>>("ToBytesString", Defaults(""))
      .Method<&AppendAs<std::string_view>>("ToBytesBytes", Defaults(""))
      .Method<&AppendAs<std::vector<std::string>>>("ToBytesStrings")
      .Method<&AppendAs<std::vector<ABFileInfo>>>("ToBytesFileInfos")
      .Method<&AppendTag>("ToBytesChars")
      .Method<&GetAt<&Tools::GetInt>>("GetInt")
      .Method<&GetAt<&Tools::GetUInt>>("GetUInt")
      .Method<&GetAt<&Tools::GetString>>("GetString")
      .Method<&GetAt<&Tools::GetBytes>>("GetBytes")
      .Method<&GetAt<&Tools::GetStrings>>("GetStrings")
      .Method<[](std::string_view data, int position, std::string_view tag) {
        const bool found = Tools::VerifyFlag(data, position, tag);
        return std::pair(found, position);
      }>("VerifyFlag", Defaults(""))
      .Method<&TryGetAt<ABFileDownloadInfo, &Tools::TryGetABDownloadInfo>>("TryGetABDownloadInfo")
      .Method<&TryGetAt<ABFileLoadInfo, &Tools::TryGetABLoadInfo>>("TryGetABLoadInfo")
      .Method<&TryGetAt<ABFileInfo, &Tools::TryGetABfileInfo>>("TryGetABfileInfo")
      .Method<[](std::string_view data) {
        std::optional<std::vector<ABFileInfo>> infos;
        const bool read = Tools::TryGetABFileInfos(data, infos);
        return std::pair(read, std::move(infos));
      }>("TryGetABFileInfos");

  types.Add<AssetBundlePathMaper>("Framework.Asset.AssetBundlePathMaper")
      .Constructor<std::vector<ABFileInfo>>()
      .Method<[](const AssetBundlePathMaper& self, uint64_t asset) {
        const std::optional<uint64_t> bundle = self.TryGetBundleName(asset);
        return std::pair(bundle.has_value(), bundle.value_or(0));
      }>("TryGetBundleName")
      .Method<[](const AssetBundlePathMaper& self, uint64_t bundle) {
        const auto dependencies = self.TryGetAllDependencies(bundle);
        return std::pair(dependencies.has_value(), dependencies);
      }>("TryGetAllDependencies");
}

// A record inside another as the field itself, so that `info.LoadInfo.AssetPaths = {...}` changes `info`.
template <class Part, Part ABFileInfo::*field>
struct Nested {
  static std::shared_ptr<Part> Get(std::shared_ptr<ABFileInfo> info) {
    return info ? std::shared_ptr<Part>(info, &(*info.*field)) : nullptr;
  }
  static void Set(ABFileInfo& info, const Part& part) { info.*field = part; }
};

void DescribeBundleRecords(Types& types) {
  using Location = ABLocationType;
  using Download = Nested<ABFileDownloadInfo, &ABFileInfo::DownloadInfo>;
  using Load = Nested<ABFileLoadInfo, &ABFileInfo::LoadInfo>;
  using Paths = ArrayField<ABFileLoadInfo, std::string, &ABFileLoadInfo::AssetPaths>;
  using Dependencies = ArrayField<ABFileLoadInfo, std::string, &ABFileLoadInfo::AllDependencies>;
  types.AddEnum<Location>("Framework.Asset.ABLocationType",
                          {{"Default", Location::Default}, {"Must", Location::Must}, {"BuiltIn", Location::BuiltIn}});
  types.Add<ABFileDownloadInfo>("Framework.Asset.ABFileDownloadInfo")
      .Constructor<>()
      .Property<&ABFileDownloadInfo::Priority>("Priority")
      .Property<&ABFileDownloadInfo::Crc>("Crc")
      .Property<&ABFileDownloadInfo::HashCode>("HashCode");
  types.Add<ABFileLoadInfo>("Framework.Asset.ABFileLoadInfo")
      .Constructor<>()
      .Property<&Paths::Get, &Paths::Set>("AssetPaths")
      .Property<&Dependencies::Get, &Dependencies::Set>("AllDependencies");
  types.Add<ABFileInfo>("Framework.Asset.ABFileInfo")
      .Constructor<>()
      .Property<&ABFileInfo::ABName>("ABName")
      .Property<&ABFileInfo::VariantName>("VariantName")
      .Property<&ABFileInfo::UserData>("UserData")
      .Property<&ABFileInfo::Location>("Location")
      .Property<&Download::Get, &Download::Set>("DownloadInfo")
      .Property<&Load::Get, &Load::Set>("LoadInfo");
  types.Add<ABFileInfos>("Framework.Asset.ABFileInfos")
      .Constructor<>()
      .Property<&InfosField::Get, &InfosField::Set>("AllFileInfo");

  using Config = AssetBundleConfig;
  types.Add<Config>("Framework.Asset.AssetBundleConfig")
      .Constant("AssetBundlesFolderName", Config::AssetBundlesFolderName)
      .Constant("AssetBundleSuffix", Config::AssetBundleSuffix)
      .Constant("AssetsFolderName", Config::AssetsFolderName)
      .Constant("ChannelFolderName", Config::ChannelFolderName)
      .Constant("AssetsPathMapFileName", Config::AssetsPathMapFileName)
      .Constant("VariantsMapFileName", Config::VariantsMapFileName)
      .Constant("AssetBundleServerUrlFileName", Config::AssetBundleServerUrlFileName)
      .Constant("VariantMapParttren", Config::VariantMapParttren)
      .Constant("CommonMapPattren", Config::CommonMapPattren)
      .Constant("AssetsPathMaperFileName", Config::AssetsPathMaperFileName);
}

const TypeModule kTypes([](Types& types) {
  DescribeRecords(types);
  DescribeBundleRecords(types);
  DescribeBundleTools(types);
});

}  // namespace
}  // namespace quorlen
