#pragma once

// What the adapter folders' descriptions share.

#include <array>
#include <utility>

#include "platform/reflect/type.h"
#include "sdk/core/sdk_args.h"

namespace quorlen {

// The class of one member of a family. Its row of the family's table is all that sets it apart.
template <class Family, size_t row>
class FamilyMember final : public Family {
 public:
  FamilyMember() : Family(Family::Channels()[row]) {}
};

// Adds the class of each row under the row's `name`, and calls `describe(type, row)` for it.
template <class Family>
void AddFamily(Types& types, auto describe) {
  const auto& channels = Family::Channels();
  [&]<size_t... row>(std::index_sequence<row...>) {
    (describe(types.Add<FamilyMember<Family, row>, Family>(channels[row].name), channels[row]), ...);
  }
  (std::make_index_sequence<std::tuple_size_v<std::decay_t<decltype(channels)>>>());
}

inline std::string ShortName(std::string_view fullName) {
  return std::string(fullName.substr(fullName.rfind('.') + 1));
}

using NamedTexts = std::vector<std::pair<std::string_view, std::string_view>>;

// Adds a class of constants to the namespace of the adapter with that full name.
TypeBuilder AddConstantSet(Types& types, std::string_view adapter, std::string_view name, const NamedTexts& texts);

}  // namespace quorlen
