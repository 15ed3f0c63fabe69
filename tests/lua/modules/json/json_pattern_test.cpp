#include "lua/modules/json/json_pattern.h"

#include <gtest/gtest.h>

#include <random>

#include "lua/modules/json/json_pattern_oracle.h"

namespace quorlen::json {
namespace {

using Found = Pattern::Found;

Found Search(std::string_view pattern, std::string_view text) {
  std::string why;
  const auto compiled = Pattern::Compile(pattern, why);
  EXPECT_TRUE(compiled) << why;
  uint64_t budget = uint64_t{1} << 40;
  return compiled ? compiled->Search(text, budget) : Found::kOverBudget;
}

std::string Times(std::string_view text, size_t count) {
  std::string repeated;
  for (size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// The library's quirks among them: `^` and `$` anchor the whole pattern wherever they stand; an operator with nothing
// before it in its group takes the operand before the group; a match is of one character or more, unless the text has
// none; `}` and `]` alone are characters.
TEST(JsonPattern, MeansWhatTheLibraryMeans) {
  const std::vector<std::string> texts = {"",      "a",   "b",    "ab",  "ba",    "aab",   "abab", "xaby",
                                          "a}",    "]",   "-",    "\b",  "\n\t",  "é",     "中",   "😀",
                                          "aé中😀", "é😀é", "a.b*", "{2}", "aaaaa", "a\xFF", "\xE9"};
  const char* patterns[] = {
      "a",     "a*",     "a?$",        "^a?",       "^a|b$",    "a^b",         "a$b",     "a(*b)",  "a|*b",
      "a}",    "]",      "[z-a]",      "[^z-a]",    "[a-]",     "[-a]",        "[a-c-e]", "[\\b]",  "[\\]a]",
      "[^]a]", "[a^]",   "a{2}{2}",    "(ab){2,3}", "(a|b){2}", "[a-z]{1,3}$", "b{0,2}a", "a{2,}",  "^(a|ab)(b|)$",
      "é+",    "[é-中]", "^.$",        ".{2}",      "^[^a]+$",  "\\.\\*\\{",   "\\n|\\t", "(a)(b)", "((a|b)a)",
      "x(|a)", "a**",    "",           "^",         "^$",       "(",           ")",       "()",     "a()",
      "(|a)",  "a|",     "|a",         "a||b",      "*a",       "a{",          "a{x}",    "a{,3}",  "a{3,2}",
      "a{0}",  "a{0,0}", "a{2",        "[",         "[]",       "[^]",         "\\d",     "\\",     "\\-",
      "[\\d]", "a{1}b",  "(a{0,2}b)+", "[\\^\\-]",  "{2}"};
  for (const char* pattern : patterns) EXPECT_EQ(json_pattern_oracle::Differences(pattern, texts), "");
}

// Patterns of characters of one to four bytes, classes, groups, alternatives, anchors and small counts, some of them
// with a byte put in or taken out, on short texts of the same characters.
TEST(JsonPattern, AgreesWithTheLibraryOnGeneratedCases) {
  std::mt19937 random(24);
  const auto pick = [&](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)]);
  };
  const auto chance = [&](int percent) { return std::uniform_int_distribution(0, 99)(random) < percent; };
  std::function<std::string(int)> alternatives = [&](int depth) {
    std::string pattern;
    do {
      if (!pattern.empty()) pattern += '|';
      for (int piece = std::uniform_int_distribution(1, 3)(random); piece > 0; --piece) {
        pattern += depth < 2 && chance(25) ? "(" + alternatives(depth + 1) + ")"
                                           : pick({"a", "b", "é", "中", "😀", ".", "[ab]", "[^a]", "[a-c]", "[é-😀]",
                                                   "[\\]a-]", "\\.", "\\n", "-", "}"});
        if (chance(40)) pattern += pick({"?", "*", "+", "{1}", "{2}", "{0,2}", "{1,3}", "{2,}", "{0,}", "{3}"});
      }
    } while (chance(25));
    return pattern;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string pattern = (chance(30) ? "^" : "") + alternatives(0) + (chance(30) ? "$" : "");
    if (chance(20)) {
      const size_t at = std::uniform_int_distribution<size_t>(0, pattern.size())(random);
      if (chance(50) && at < pattern.size()) {
        pattern.erase(at, 1);
      } else {
        pattern.insert(at, pick({"(", ")", "|", "?", "*", "{", "}", "[", "]", "^", "$", "\\", ",", "0"}));
      }
    }
    std::vector<std::string> texts;
    for (int text = 0; text < 6; ++text) {
      texts.emplace_back();
      for (int length = std::uniform_int_distribution(0, 8)(random); length > 0; --length)
        texts.back() += pick({"a", "b", "c", "é", "中", "😀", "\n", "-", "]", "."});
    }
    ASSERT_EQ(json_pattern_oracle::Differences(pattern, texts), "");
  }
}

// What the library could not match: counts beyond its states, repetitions of what may match nothing, paths that grow
// as a power. And what it never sees: a zero byte, and bytes that are not UTF-8, which it takes for the text's end.
TEST(JsonPattern, MatchesWhatTheLibraryCannot) {
  const std::string x1024 = Times("x", 1024), a99999 = Times("a", 99999), ab = Times("ab", 49) + "a";
  const struct {
    std::string pattern, text;
    Found found;
  } cases[] = {
      {"^.{0,1024}$", x1024, Found::kYes},
      {"^.{0,1024}$", x1024 + "x", Found::kNo},
      {"^.{0,1024}$", "", Found::kYes},
      {"^.{0,2000}$", Times("é", 2000), Found::kYes},
      {"^[^\n]{0,4096}$", Times("y", 4096), Found::kYes},
      {"^[^\n]{0,4096}$", "y\ny", Found::kNo},
      {"a{99999}", "b" + a99999, Found::kYes},
      {"a{99999}", "b" + a99999.substr(1) + "b" + a99999.substr(1), Found::kNo},
      {"[a-z]{1,255}$", "9abc", Found::kYes},
      {"[a-z]{1,255}$", "abc9", Found::kNo},
      {"^x{2,}$", "x", Found::kNo},
      {"^x{2,}$", Times("x", 70000), Found::kYes},
      {"^(x{2,3}y){2}$", "xxyxxxy", Found::kYes},
      {"^(x{2,3}y){2}$", "xyxxxy", Found::kNo},
      {"^(x{1,2}){3}$", "xxxxxxx", Found::kNo},
      {"^(x{1,2}){3}$", "xxxx", Found::kYes},
      {"(a?)*", "", Found::kYes},
      {"(a?)*", "b", Found::kNo},
      {"(a?)*b", "xb", Found::kYes},
      {"^(a|b?){0,99}$", ab, Found::kYes},
      {"^(a|b?){0,99}$", ab + "b", Found::kNo},
      {"a{0,99999}", "b", Found::kNo},
      {"a{0,99999}", "ba", Found::kYes},
      {"^(a{0,3})*$", "aaaaaaa", Found::kYes},
      {"^.{3}$",
       "a\xFF"
       "b",
       Found::kYes},
      {"^.$", "\xE2\x82", Found::kYes},
      {"^[a-z]+$", "ab\xFF", Found::kNo},
      {"^[^a]$", "\xFF", Found::kYes},
      {"^a.b$", std::string("a\0b", 3), Found::kYes},
      {"^[a-z]*$", std::string("ab\0cd", 5), Found::kNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + " in " + json_pattern_oracle::Shown(c.text.substr(0, 40)));
    EXPECT_EQ(Search(c.pattern, c.text), c.found);
  }
}

TEST(JsonPattern, RefusesWhatItCannotHold) {
  const struct {
    std::string pattern;
    const char* why;
  } cases[] = {
      {"(ab){40000}", "it needs more than 65536 states"},
      {Times("ab", 33000), "it needs more than 65536 states"},
      {"a{1048577}", "its counts add up to more than 1048576"},
      {"(a{2000}b){600}", "its counts add up to more than 1048576"},
      {"a{99999999999,}", "its counts add up to more than 1048576"},
      {"a\xFF", "it is not UTF-8"},
      {"", "nothing to match"},
      {"^$", "nothing to match"},
      {"a()", "an empty group"},
      {"a|", "an empty alternative"},
      {"*a", "nothing to repeat"},
      {"a{3,2}", "a count whose most is below its least"},
      {"a{0}", "a count of zero"},
      {"a{,3}", "a count that is not {n}, {n,} or {n,m}"},
      {"a{3", "a count that is not {n}, {n,} or {n,m}"},
      {"\\d", "an unknown escape"},
      {"[]", "an empty class"},
      {"[a", "an unclosed class"},
      {"(a", "an unclosed '('"},
      {"a)", "an unmatched ')'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern.substr(0, 40));
    std::string why;
    EXPECT_FALSE(Pattern::Compile(c.pattern, why));
    EXPECT_EQ(why, c.why);
  }
  std::string why;
  EXPECT_TRUE(Pattern::Compile("a{1048576}", why)) << why;
  EXPECT_TRUE(Pattern::Compile("(ab){30000}", why)) << why;
}

// Twice the text takes twice the steps, and few per character, for the counts that took the library's time past any
// bound.
TEST(JsonPattern, TakesStepsInProportionToTheText) {
  const struct {
    const char* pattern;
    std::string text;
    Found found;
  } cases[] = {
      {".{0,1000}$", Times("x", 4000), Found::kYes},
      {"[a-z]{1,255}$", Times("a", 50000), Found::kYes},
      {"a{99999}", Times(Times("a", 99998) + "b", 2), Found::kNo},
      {"^(a|b?){0,99}$", Times("ab", 25000), Found::kNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string why;
    const auto pattern = Pattern::Compile(c.pattern, why);
    ASSERT_TRUE(pattern) << why;
    uint64_t steps[2];
    for (const size_t copies : {1, 2}) {
      const uint64_t ample = uint64_t{1} << 40;
      uint64_t budget = ample;
      EXPECT_EQ(pattern->Search(Times(c.text, copies), budget), c.found);
      steps[copies - 1] = ample - budget;
    }
    EXPECT_LE(steps[0], 8 * c.text.size());
    EXPECT_LE(steps[1], 2.05 * steps[0]);
  }
}

// One budget runs through every search, and a search that would overspend it stops.
TEST(JsonPattern, StopsWhereTheBudgetEnds) {
  std::string why;
  const auto pattern = Pattern::Compile("[a-z]{1,255}$", why);
  ASSERT_TRUE(pattern);
  uint64_t budget = 1000;
  EXPECT_EQ(pattern->Search("abc", budget), Found::kYes);
  const uint64_t afterOne = budget;
  EXPECT_LT(afterOne, 1000u);
  EXPECT_EQ(pattern->Search("abc", budget), Found::kYes);
  EXPECT_EQ(budget, afterOne - (1000 - afterOne));
  EXPECT_EQ(pattern->Search(Times("a", 1000), budget), Found::kOverBudget);
  EXPECT_EQ(budget, 0u);
  EXPECT_EQ(pattern->Search("abc", budget), Found::kOverBudget);
}

}  // namespace
}  // namespace quorlen::json
