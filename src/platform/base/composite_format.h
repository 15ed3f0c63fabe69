#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorlen {

using FormatArgument = std::variant<std::string, int64_t, double>;

// Fills the placeholders "{index[,width][:style]}" of a format that a script supplies; "{{" and "}}" are braces. A
// negative width aligns left. A number's style is D, X, F, N, P, E or G with an optional digit count, or a pattern such
// as "00" or "#,0.0#"; a text ignores it. Raises a format error for a bad placeholder or a missing argument.
std::string FormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments);

}  // namespace quorlen
