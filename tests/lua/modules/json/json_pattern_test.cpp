/*
 * Checks the pattern matcher in three ways: against fixed tables of patterns, texts and refusals,
 * against two other engines on generated cases, and by the steps a search takes from its budget.
 * Control runs from `Pattern::Compile`, which gives a pattern or a reason, to `Search`, which
 * answers and lowers the caller's budget. The JSON library is asked through
 * `json_pattern_oracle::Differences`, one pattern at a time, and an empty string means no
 * objection. The JavaScript engine judges a whole batch in one process, and its verdicts are
 * matched to the cases by position alone. The generators start from constant seeds, so that a
 * failing case comes up again on the next run.
 */
#include "lua/modules/json/json_pattern.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "lua/modules/json/json_pattern_oracle.h"

namespace quorlen::json {
namespace {

using Found = Pattern::Found;

// A pattern that does not compile fails the test here, with its reason, and then gives
// `kOverBudget`. No caller expects that answer, so the comparison fails as well instead of passing
// by chance. The check is an EXPECT because an ASSERT returns nothing and cannot stand in a
// function that returns a value.
Found Search(std::string_view pattern, std::string_view text) {
  std::string why;
  const auto compiled = Pattern::Compile(pattern, why);
  EXPECT_TRUE(compiled) << why;
  // Far more than the tables' searches should need, so that running out is itself a failure. The
  // budgets proper are tested further down.
  uint64_t budget = uint64_t{1} << 40;
  return compiled ? compiled->Search(text, budget) : Found::kOverBudget;
}

// Counts copies, not bytes: `Times("é", 2000)` is 2000 characters in 4000 bytes, and a pattern's
// counts are of characters. A count of zero gives the empty text.
std::string Times(std::string_view text, size_t count) {
  std::string repeated;
  for (size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// Where the library's dialect reads a pattern as ECMA-262 does, it is the judge: a match is of one character or more,
// unless the text has none, and `}` and `]` alone are characters. Its quirks (`^` and `$` anchoring the whole pattern
// wherever they stand, an operator with nothing before it in its group) are not ECMA-262's, and are left to it.
TEST(JsonPattern, MeansWhatTheLibraryMeans) {
  // The last two texts are not UTF-8, and `Differences` cuts them before both matchers see them:
  // "a\xFF" is compared as "a" and "\xE9" as the empty text.
  const std::vector<std::string> texts = {"",      "a",   "b",    "ab",  "ba",    "aab",   "abab", "xaby",
                                          "a}",    "]",   "-",    "\b",  "\n\t",  "é",     "中",   "😀",
                                          "aé中😀", "é😀é", "a.b*", "{2}", "aaaaa", "a\xFF", "\xE9"};
  // Being listed does not mean being compared, since `Differences` is also empty where the library
  // is not asked. "a^b" is passed over because its `^` is not first, "^a|b$" because an outer `|`
  // stands beside anchors, and "(" because ours refuses it. "a{2,}" and "[^a]+" between anchors do
  // reach both matchers.
  const char* patterns[] = {
      "a",     "a*",     "a?$",        "^a?",       "^a|b$",    "a^b",         "a$b",     "a(*b)",  "a|*b",
      "a}",    "]",      "[z-a]",      "[^z-a]",    "[a-]",     "[-a]",        "[a-c-e]", "[\\b]",  "[\\]a]",
      "[^]a]", "[a^]",   "a{2}{2}",    "(ab){2,3}", "(a|b){2}", "[a-z]{1,3}$", "b{0,2}a", "a{2,}",  "^(a|ab)(b|)$",
      "é+",    "[é-中]", "^.$",        ".{2}",      "^[^a]+$",  "\\.\\*\\{",   "\\n|\\t", "(a)(b)", "((a|b)a)",
      "x(|a)", "a**",    "",           "^",         "^$",       "(",           ")",       "()",     "a()",
      "(|a)",  "a|",     "|a",         "a||b",      "*a",       "a{",          "a{x}",    "a{,3}",  "a{3,2}",
      "a{0}",  "a{0,0}", "a{2",        "[",         "[]",       "[^]",         "\\d",     "\\",     "\\-",
      "[\\d]", "a{1}b",  "(a{0,2}b)+", "[\\^\\-]",  "{2}"};
  // An EXPECT, so that one run reports each pattern that differs.
  for (const char* pattern : patterns) EXPECT_EQ(json_pattern_oracle::Differences(pattern, texts), "");
}

// Patterns of characters of one to four bytes, classes, groups, alternatives, anchors and small counts, some of them
// with a byte put in or taken out, on short texts of the same characters.
TEST(JsonPattern, AgreesWithTheLibraryOnGeneratedCases) {
  // The engine's numbers are fixed by the C++ standard for a given seed, but what the
  // distributions make of them is not, so another standard library may generate other cases.
  std::mt19937 random(24);
  const auto pick = [&](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)]);
  };
  // The draw is from 0 to 99, so `chance(25)` holds for the 25 values 0 to 24.
  const auto chance = [&](int percent) { return std::uniform_int_distribution(0, 99)(random) < percent; };
  // A `std::function`, because a lambda held by `auto` cannot call itself by name. The depth
  // bounds the recursion: groups open at depths 0 and 1 only, so they nest at most two deep and
  // the library's search stays small.
  std::function<std::string(int)> alternatives = [&](int depth) {
    std::string pattern;
    // Runs at least once, and each pass adds at least one piece. The pattern is therefore empty on
    // the first pass alone, which is how the next line knows that no `|` is due yet.
    do {
      if (!pattern.empty()) pattern += '|';
      for (int piece = std::uniform_int_distribution(1, 3)(random); piece > 0; --piece) {
        pattern += depth < 2 && chance(25) ? "(" + alternatives(depth + 1) + ")"
                                           : pick({"a", "b", "é", "中", "😀", ".", "[ab]", "[^a]", "[a-c]", "[é-😀]",
                                                   "[\\]a-]", "\\.", "\\n", "-", "}"});
        // Counts stay at three or below, since `CheapToCompile` turns away patterns whose counts
        // multiply too far. A quantifier may still follow a group that can match nothing, and
        // `SafeToSearch` sifts those out.
        if (chance(40)) pattern += pick({"?", "*", "+", "{1}", "{2}", "{0,2}", "{1,3}", "{2,}", "{0,}", "{3}"});
      }
    } while (chance(25));
    return pattern;
  };
  for (int round = 0; round < 3000; ++round) {
    // The anchors go outside the alternatives. With a `|` at the top level the library would read
    // them otherwise than ours, and `SameInBothDialects` leaves such a pattern out of the
    // comparison.
    std::string pattern = (chance(30) ? "^" : "") + alternatives(0) + (chance(30) ? "$" : "");
    if (chance(20)) {
      // The position may be one past the last byte. Nothing can be erased there, so the branch
      // below falls to the insertion, which then appends.
      const size_t at = std::uniform_int_distribution<size_t>(0, pattern.size())(random);
      if (chance(50) && at < pattern.size()) {
        // Takes out one byte, not one character. Where that breaks a longer character,
        // `Differences` compares only the part before the break, so the pattern needs no mending
        // here.
        pattern.erase(at, 1);
      } else {
        pattern.insert(at, pick({"(", ")", "|", "?", "*", "{", "}", "[", "]", "^", "$", "\\", ",", "0"}));
      }
    }
    std::vector<std::string> texts;
    for (int text = 0; text < 6; ++text) {
      // Begins each text as empty, and the loop then appends to it. A length of zero leaves it so,
      // which keeps the empty text among the cases.
      texts.emplace_back();
      for (int length = std::uniform_int_distribution(0, 8)(random); length > 0; --length)
        texts.back() += pick({"a", "b", "c", "é", "中", "😀", "\n", "-", "]", "."});
    }
    // Stops at the first difference, as later rounds would mostly add noise. The message itself
    // shows the pattern and the text with odd bytes escaped.
    ASSERT_EQ(json_pattern_oracle::Differences(pattern, texts), "");
  }
}

// What the library could not match: counts beyond its states, repetitions of what may match nothing, paths that grow
// as a power. And what it never sees: a zero byte, and bytes that are not UTF-8, which it takes for the text's end.
TEST(JsonPattern, MatchesWhatTheLibraryCannot) {
  // `ab` is 49 pairs and one more "a", 99 characters in all. It just fills the 99 repetitions of
  // `(a|b?){0,99}` at one character each, and one more "b" is too many.
  const std::string x1024 = Times("x", 1024), a99999 = Times("a", 99999), ab = Times("ab", 49) + "a";
  // The texts are `std::string` made with a length where they hold a zero byte, since a plain
  // literal would end there. Bytes that are not UTF-8 still count as characters: "^.{3}$" takes
  // "a\xFFb", and "^.$" takes the two bytes of a cut sequence as one. The "a\xFF" "b" literal is
  // in two pieces because `\xFFb` would be read as one longer hex escape. On a text that is not
  // empty a match of nothing does not count, so "(a?)*" finds none in "b".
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
    // Some texts run to 200000 bytes, so the trace shows the first 40. Cutting inside a character
    // does no harm, because `Shown` writes out each byte that is not printable ASCII by itself.
    SCOPED_TRACE(c.pattern + " in " + json_pattern_oracle::Shown(c.text.substr(0, 40)));
    EXPECT_EQ(Search(c.pattern, c.text), c.found);
  }
}

// Compares each reason word for word, so a message reworded in the parser must be reworded here
// too. Where a pattern breaks several rules, the table also fixes which is reported: 100000
// unclosed groups are refused for their depth, not for being unclosed.
TEST(JsonPattern, RefusesWhatItCannotHoldOrRead) {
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
      {Times("(", 257) + "a" + Times(")", 257), "groups nested more than 256 deep"},
      {Times("(?:", 100000), "groups nested more than 256 deep"},
      {Times("\\p{L}", 500), "its classes hold more than 262144 ranges"},
      {"*a", "nothing to repeat"},
      {"a**", "nothing to repeat"},
      {"a{2}{2}", "nothing to repeat"},
      {"(*a)", "nothing to repeat"},
      {"a|+b", "nothing to repeat"},
      {"{2}", "nothing to repeat"},
      {"^*", "nothing to repeat"},
      {"\\b+", "nothing to repeat"},
      {"a{3,2}", "a count whose most is below its least"},
      {"a{,3}", "a '{' that begins no count"},
      {"a{3", "a '{' that begins no count"},
      {"a{", "a '{' that begins no count"},
      {"(a", "an unclosed '('"},
      {"a)", "an unmatched ')'"},
      {"[a", "an unclosed class"},
      {"[z-a]", "a range out of order"},
      {"[\\d-z]", "a range of a class escape"},
      {"[a-\\w]", "a range of a class escape"},
      {"[\\B]", "a '\\B' in a class"},
      {"\\a", "an unknown escape"},
      {"\\é", "an unknown escape"},
      {"a\\", "a '\\' at the end"},
      {"\\cé", "a '\\c' not followed by a letter"},
      {"\\c1", "a '\\c' not followed by a letter"},
      {"\\01", "an octal escape"},
      {"[\\1]", "an octal escape"},
      {"\\x4", "a '\\x' not followed by two hex digits"},
      {"\\u12", "a '\\u' not followed by four hex digits or {...}"},
      {"\\u{}", "a '\\u' not followed by four hex digits or {...}"},
      {"\\u{110000}", "a '\\u{...}' beyond U+10FFFF"},
      {"\\p{Foo}", "a '\\p{...}' that names no general category"},
      {"\\p{letter}", "a '\\p{...}' that names no general category"},
      {"\\p{Greek}", "a '\\p{...}' that names no general category"},
      {"\\p{Alphabetic}", "a '\\p{...}' that names no general category"},
      {"\\p{Script=Foo}", "a '\\p{...}' that names no value of its property"},
      {"\\p{sc=Lu}", "a '\\p{...}' that names no value of its property"},
      {"\\p{Block=Basic_Latin}",
       "a '\\p{...}' of a property that is not General_Category, Script or Script_Extensions"},
      {"\\pL", "a '\\p' not followed by {...}"},
      {"\\p{L", "a '\\p{...}' that is not a property's name"},
      {"(?x)", "a '(?' that begins no group"},
      {"(?<1a>x)", "a group name that is not a name"},
      {"(?<·a>x)", "a group name that is not a name"},
      {"(?<a😀>x)", "a group name that is not a name"},
      {"(?<\\x61>x)", "a group name that is not a name"},
      {"(?<a>x)(?<a>y)", "a group name given twice"},
      {"(?<a>(?<a>x))", "a group name given twice"},
      {"(?<a>x)|(?<\\u0061>y)", "a group name given twice"},
      // What one pass cannot match is refused by name.
      {"(a)\\1", "a back reference, \\1 to \\9, which one pass cannot match"},
      {"(?<n>a)\\k<n>", "a back reference, \\k<...>, which one pass cannot match"},
      {"a(?=b)", "a lookahead, (?= or (?!, which one pass cannot match"},
      {"a(?!b)", "a lookahead, (?= or (?!, which one pass cannot match"},
      {"(?<=a)b", "a lookbehind, (?<= or (?<!, which one pass cannot match"},
      {"(?<!a)b", "a lookbehind, (?<= or (?<!, which one pass cannot match"},
  };
  for (const auto& c : cases) {
    // Some of these patterns are hundreds of kilobytes long, so the trace keeps only their
    // beginning.
    SCOPED_TRACE(c.pattern.substr(0, 40));
    // Fresh for each case, so that a reason left by the case before cannot pass for this one's.
    std::string why;
    EXPECT_FALSE(Pattern::Compile(c.pattern, why));
    EXPECT_EQ(why, c.why);
  }
  // The accepted side of the limits above. A single repeated character may have a count far beyond
  // 65536, so its count is not paid for in states, whereas the 60000 characters of `(ab){30000}`
  // still fit under that limit. 256 nested groups are the deepest taken.
  std::string why;
  EXPECT_TRUE(Pattern::Compile("a{1048576}", why)) << why;
  EXPECT_TRUE(Pattern::Compile("(ab){30000}", why)) << why;
  EXPECT_TRUE(Pattern::Compile(Times("(", 256) + "a" + Times(")", 256), why)) << why;
}

// The forms that schemas are written with, read as ECMA-262 reads them, and where the two dialects part: `^` and `$`
// stand where they are written, a lazy quantifier takes what the greedy one takes, and the empty pattern, groups and
// classes are read.
TEST(JsonPattern, ReadsTheFormsOfEcmaScript) {
  const struct {
    const char* pattern;
    const char* text;
    Found found;
  } cases[] = {
      {"^\\d{4}-\\d{2}-\\d{2}$", "2027-01-05", Found::kYes},
      {"^\\d{4}-\\d{2}-\\d{2}$", "2027-1-05", Found::kNo},
      {"^\\d+$", "٣", Found::kNo},
      {"^\\D\\W$", "x-", Found::kYes},
      {"^\\D$", "5", Found::kNo},
      {"^[\\w.-]+$", "a.b-c_9", Found::kYes},
      {"^[\\w.-]+$", "a b", Found::kNo},
      {"^\\w$", "é", Found::kNo},
      {"^[a-z\\-]+$", "a-b", Found::kYes},
      {"^[^\\d\\s]+$", "ab", Found::kYes},
      {"^[^\\d\\s]+$", "a b", Found::kNo},
      {"^\\S+$", "ab", Found::kYes},
      {"^\\S+$", "a\u00a0b", Found::kNo},
      {"^\\S+$", "a\ufeffb", Found::kNo},
      {"^\\S+$", "a\u3000b", Found::kNo},
      {"^\\S+$", "a\u2028b", Found::kNo},
      {"^\\s+$", "\t\n\v\f\r \u1680\u2000\u200a\u202f\u205f", Found::kYes},
      {"^\\s$", "\u200b", Found::kNo},
      {"[\\s\\S]", "x", Found::kYes},
      {"(?:ab)+", "xabab", Found::kYes},
      {"^(?:ab)+$", "aba", Found::kNo},
      {"^(?<year>\\d+)$", "12", Found::kYes},
      {"^(?<\\u0061b>x)(?<$é中>y)(?<a·\\u{62}>z)$", "xyz", Found::kYes},
      {"^\\u0041$", "A", Found::kYes},
      {"^\\x41\\u{1F600}$", "A😀", Found::kYes},
      {"^\\uD83D\\uDE00$", "😀", Found::kYes},
      {"^\\cJ\\ca$", "\n\x01", Found::kYes},
      {"^\\0$", std::string_view("\0", 1).data(), Found::kNo},
      {"\\/", "a/b", Found::kYes},
      {"^\\:\\@\\-\\_\\#$", ":@-_#", Found::kYes},
      {"^[\\]\\-\\\\]+$", "]-\\", Found::kYes},
      {"^[\\b]$", "\b", Found::kYes},
      {"\\bfoo\\b", "a foo.", Found::kYes},
      {"\\bfoo\\b", "afoo", Found::kNo},
      {"\\bfoo\\b", "foob", Found::kNo},
      {"^\\ba", "a", Found::kYes},
      {"a\\b$", "a ", Found::kNo},
      {"a\\b$", "ba", Found::kYes},
      {"\\Bo\\B", "fox", Found::kYes},
      {"\\Bo\\B", "o", Found::kNo},
      {"\\Bé", "aé", Found::kNo},
      {"^\\p{L}+$", "Ωé中", Found::kYes},
      {"^\\p{L}+$", "a1", Found::kNo},
      {"^\\p{Letter}\\p{Lu}\\p{Nd}\\p{digit}$", "aB٣9", Found::kYes},
      {"^\\p{Lu}$", "b", Found::kNo},
      {"^\\P{L}$", "1", Found::kYes},
      {"^\\P{L}$", "a", Found::kNo},
      {"^\\p{Script=Greek}+$", "αβ", Found::kYes},
      {"^\\p{Script=Greek}$", "a", Found::kNo},
      {"^\\p{sc=Han}\\p{scx=Hani}$", "中文", Found::kYes},
      {"^\\p{gc=Lu}\\p{General_Category=Decimal_Number}$", "A5", Found::kYes},
      {"^[\\p{Lu}\\d]+$", "A5", Found::kYes},
      {"^[^\\p{L}]$", "a", Found::kNo},
      // So many kinds of characters that the search runs uncached.
      {"^(\\p{Ll}|\\p{Lu}|\\p{Lo}|\\p{N}|\\p{P}|\\p{S}|\\p{M}|\\p{Cn}|\\p{Lm})+$", "aÀ中1.+\u0301", Found::kYes},
      {"^(\\p{Ll}|\\p{Lu}|\\p{Lo}|\\p{N}|\\p{P}|\\p{S}|\\p{M}|\\p{Cn}|\\p{Lm})+$", "a b", Found::kNo},
      // A lazy quantifier matches where the greedy one does.
      {"中{1,4}?٣", "中x٣", Found::kNo},
      {"中{1,4}?٣", "x中中٣", Found::kYes},
      {"^a{1,4}?$", "aaaaa", Found::kNo},
      {"^a+?b*?c??$", "aab", Found::kYes},
      {"^a{2,}?$", "aa", Found::kYes},
      {"^a{2,}$", "a", Found::kNo},
      {"^a{2,}$", "aaab", Found::kNo},
      // `^` and `$` are where they stand.
      {"a^b", "ab", Found::kNo},
      {"a$b", "ab", Found::kNo},
      {"^a|b$", "ab", Found::kYes},
      {"^a|b$", "ba", Found::kNo},
      {"(^a|b)c", "bc", Found::kYes},
      {"(^a|b)c", "xac", Found::kNo},
      {"x(a$|b)", "xa", Found::kYes},
      {"x(a$|b)", "xay", Found::kNo},
      // What may match nothing, and the empty pattern, which the JSON library's own matcher cannot read.
      {"^$", "", Found::kYes},
      {"^$", "a", Found::kNo},
      {"a*", "b", Found::kNo},
      {"", "", Found::kYes},
      {"", "abc", Found::kYes},
      {"a()b", "ab", Found::kYes},
      {"(|a)b", "b", Found::kYes},
      {"a|", "b", Found::kNo},
      {"^x{0}y$", "y", Found::kYes},
      {"[]", "a", Found::kNo},
      {"^[^]$", "\n", Found::kYes},
      {"a]}", "a]}", Found::kYes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " in " + json_pattern_oracle::Shown(c.text));
    EXPECT_EQ(Search(c.pattern, c.text), c.found);
  }
  // The table's texts are plain C strings, which end at their first zero byte, so its `\0` row
  // searches an empty text and expects no match. Here the text carries its length and really holds
  // the one zero byte.
  EXPECT_EQ(Search("^\\0$", std::string("\0", 1)), Found::kYes);
}

// A JavaScript engine, which reads ECMA-262 as the standard does, judges generated patterns and texts in one run.
// There a match is sought at each start, of one character or more as ours must be, unless the text or the pattern is
// empty.
class JavaScriptJudge {
 public:
  // Needs at least one text. A refused pattern is told by an empty line of verdicts, and a case
  // without texts would give the same line.
  struct Case {
    std::string pattern;
    std::vector<std::string> texts;
  };

  // Asks the shell to run the engine. Where the command is not found the shell's status is not
  // zero, and the caller skips its test.
  static bool Present() { return std::system("node --version > /dev/null 2>&1") == 0; }

  // For each case: empty where the engine refuses the pattern, else its verdict on each text, '1' or '0'.
  static std::vector<std::string> Verdicts(const std::vector<Case>& cases) {
    const std::filesystem::path folder = testing::TempDir();
    const std::filesystem::path script = folder / "pattern_judge.js", input = folder / "pattern_cases.json";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the script before it is run. For each start `i` the script skips `i` characters, tries the
    // pattern, and asks by the lookbehind that the match end at least `i + 1` characters in, so
    // that it took one or more. With `a*` on "ba", start 0 matches nothing and fails, and start 1
    // takes the "a" and gives '1'. Spreading the text into an array counts whole characters, as
    // the `u` flag does.
    std::ofstream(script) << R"js(
      const cases = JSON.parse(require('fs').readFileSync(process.argv[2], 'utf8'));
      const lines = cases.map(([p, texts]) => {
        try { new RegExp(p, 'u'); } catch (e) { return ''; }
        return texts.map(t => {
          if (t === '' || p === '') return new RegExp(p, 'u').test(t) ? '1' : '0';
          for (let i = 0; i < [...t].length; i++) {
            const at = new RegExp('^[^]{' + i + '}(?:' + p + ')(?<=^[^]{' + (i + 1) + ',})', 'u');
            if (at.test(t)) return '1';
          }
          return '0';
        }).join('');
      });
      process.stdout.write(lines.join('\n') + '\n');
    )js";
    std::ofstream json(input);
    // The shape that the script takes apart is a list of pairs, such as
    // [["a+",["a","ba"]],["b",[""]]].
    json << '[';
    for (size_t i = 0; i < cases.size(); ++i) {
      json << (i ? ",[" : "[") << Quoted(cases[i].pattern) << ",[";
      for (size_t t = 0; t < cases[i].texts.size(); ++t) json << (t ? "," : "") << Quoted(cases[i].texts[t]);
      json << "]]";
    }
    json << ']';
    // Closed by hand because `json` lives to the end of the function: what it still buffers would
    // not be in the file when the engine reads it.
    json.close();
    std::vector<std::string> verdicts;
    // Only the engine's standard output is read. If no process can be started the result is empty,
    // and the caller's check on the number of verdicts fails.
    FILE* output = popen(("node " + script.string() + " " + input.string()).c_str(), "r");
    if (!output) return verdicts;
    std::string line;
    // Kept as an `int`, since `EOF` lies outside the range of a byte and a `char` could confuse
    // the two.
    for (int c; (c = std::fgetc(output)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
      } else {
        // A line counts only once its newline is read, which is why the script ends its output
        // with one. An engine that breaks off early leaves fewer lines than cases. Clearing after
        // the move puts the string back in a known state, empty.
        verdicts.push_back(std::move(line)), line.clear();
      }
    }
    pclose(output);
    return verdicts;
  }

 private:
  static std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        quoted += '\\', quoted += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        quoted += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
      } else {
        quoted += c;
      }
    }
    return quoted + '"';
  }
};

// Patterns of ECMA-262's forms, some of them broken, on short texts; the judge spells `.` as `[^]`, since ours takes a
// line terminator too, and ASCII punctuation that ours takes escaped, unescaped.
TEST(JsonPattern, AgreesWithAJavaScriptEngineOnGeneratedCases) {
  if (!JavaScriptJudge::Present()) GTEST_SKIP() << "node, the JavaScript engine that judges these patterns, is absent";
  std::mt19937 random(262);
  const auto chance = [&](int percent) { return std::uniform_int_distribution(0, 99)(random) < percent; };
  using Spelt = std::pair<std::string, std::string>;
  // Returns both spellings of one choice, ours first and the engine's second, so that one draw
  // serves both.
  const auto pick = [&](const std::vector<Spelt>& choices) {
    return choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)];
  };
  // The spellings differ in three places. `.` becomes `[^]`, and `\-` and `\:` lose their
  // backslash, because under its `u` flag the engine refuses those escapes outside a class.
  const std::vector<Spelt> atoms = {{"a", "a"},
                                    {"b", "b"},
                                    {"é", "é"},
                                    {"中", "中"},
                                    {"😀", "😀"},
                                    {".", "[^]"},
                                    {"[ab]", "[ab]"},
                                    {"[^a]", "[^a]"},
                                    {"[a-c]", "[a-c]"},
                                    {"[é-😀]", "[é-😀]"},
                                    {"\\d", "\\d"},
                                    {"\\D", "\\D"},
                                    {"\\w", "\\w"},
                                    {"\\W", "\\W"},
                                    {"\\s", "\\s"},
                                    {"\\S", "\\S"},
                                    {"[\\w-]", "[\\w-]"},
                                    {"[^\\s\\d]", "[^\\s\\d]"},
                                    {"\\p{L}", "\\p{L}"},
                                    {"\\P{L}", "\\P{L}"},
                                    {"\\p{Lu}", "\\p{Lu}"},
                                    {"\\p{Nd}", "\\p{Nd}"},
                                    {"\\p{sc=Greek}", "\\p{sc=Greek}"},
                                    {"[\\p{Han}]", "[\\p{Han}]"},
                                    {"\\u0061", "\\u0061"},
                                    {"\\u{1F600}", "\\u{1F600}"},
                                    {"\\x2D", "\\x2D"},
                                    {"\\-", "-"},
                                    {"\\:", ":"},
                                    {"\\.", "\\."},
                                    {"\\/", "\\/"},
                                    {"\\cJ", "\\cJ"},
                                    {"-", "-"}};
  // Kept apart from the atoms because a quantifier after one of these is refused by both sides,
  // and such patterns would compare nothing.
  const std::vector<Spelt> assertions = {{"^", "^"}, {"$", "$"}, {"\\b", "\\b"}, {"\\B", "\\B"}};
  const std::vector<Spelt> quantifiers = {{"?", "?"},       {"*", "*"},           {"+", "+"},
                                          {"??", "??"},     {"*?", "*?"},         {"+?", "+?"},
                                          {"{2}", "{2}"},   {"{0,2}", "{0,2}"},   {"{1,3}?", "{1,3}?"},
                                          {"{2,}", "{2,}"}, {"{0,20}", "{0,20}"}, {"{1,}?", "{1,}?"}};
  // Builds the two spellings side by side from the same draws, so that they differ only in how an
  // atom is written. Groups again nest at most two deep.
  std::function<Spelt(int)> alternatives = [&](int depth) {
    Spelt pattern;
    do {
      if (!pattern.first.empty()) pattern.first += '|', pattern.second += '|';
      for (int piece = std::uniform_int_distribution(1, 3)(random); piece > 0; --piece) {
        Spelt term;
        if (chance(12)) {
          term = pick(assertions);
        } else {
          if (depth < 2 && chance(20)) {
            const Spelt inside = alternatives(depth + 1);
            // Drawn once and used twice: two draws could give the two spellings different kinds of
            // group.
            const std::string open = chance(50) ? "(?:" : "(";
            term = {open + inside.first + ")", open + inside.second + ")"};
          } else {
            term = pick(atoms);
          }
          if (chance(35)) {
            const Spelt quantifier = pick(quantifiers);
            term.first += quantifier.first, term.second += quantifier.second;
          }
        }
        pattern.first += term.first, pattern.second += term.second;
      }
    } while (chance(25));
    return pattern;
  };
  const std::vector<std::string> characters = {"a", "b", "c",      "A",      "é",  "中", "😀", "α", "1",
                                               "٣", " ", "\u00a0", "\ufeff", "\n", "-",  ":", "_", "/"};
  // Filled in step, one entry each per round: index `i` is the same case in both, and in the
  // verdicts as well.
  std::vector<JavaScriptJudge::Case> ours, judged;
  for (int round = 0; round < 3000; ++round) {
    Spelt pattern = alternatives(0);
    // Now and then a character taken out or put in, the same in both spellings.
    if (chance(10) && pattern.first == pattern.second) {
      // A byte position means the same place in both spellings only where they are equal, which
      // the condition above ensures.
      const size_t at = std::uniform_int_distribution<size_t>(0, pattern.first.size())(random);
      // Bytes of the form 10xxxxxx continue a character. Nothing is changed there, since the
      // pattern goes to the engine as JSON and must stay UTF-8.
      if (at < pattern.first.size() && (pattern.first[at] & 0xC0) == 0x80) {
        // Not inside a character.
      } else if (chance(50) && at < pattern.first.size() && (pattern.first[at] & 0x80) == 0) {
        // Reached only for a byte below 0x80, a whole character by itself. Before a longer
        // character, or at the end, the branch below inserts instead.
        pattern.first.erase(at, 1);
      } else {
        // The literal holds 11 characters, indexed 0 to 10. The upper bound of the draw must
        // follow if one is added or taken out.
        pattern.first.insert(at, std::string(1, "()|?*{}[\\,0"[std::uniform_int_distribution(0, 10)(random)]));
      }
      pattern.second = pattern.first;
    }
    std::vector<std::string> texts;
    for (int text = 0; text < 6; ++text) {
      texts.emplace_back();
      for (int length = std::uniform_int_distribution(0, 6)(random); length > 0; --length)
        texts.back() += characters[std::uniform_int_distribution<size_t>(0, characters.size() - 1)(random)];
    }
    ours.push_back({pattern.first, texts});
    judged.push_back({pattern.second, texts});
  }
  const std::vector<std::string> verdicts = JavaScriptJudge::Verdicts(judged);
  // The loop below indexes the verdicts by case, so a short answer from the engine must stop the
  // test here.
  ASSERT_EQ(verdicts.size(), judged.size()) << "the JavaScript engine did not judge every case";
  int compared = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    const auto& [pattern, texts] = ours[i];
    SCOPED_TRACE(json_pattern_oracle::Shown(pattern) + " (judged as " + json_pattern_oracle::Shown(judged[i].pattern) +
                 ")");
    std::string why;
    const auto compiled = Pattern::Compile(pattern, why);
    // Ours refuses what the standard refuses, the escapes and lone brackets that it takes besides aside.
    if (verdicts[i].empty()) {
      // A lone `]` or `}` is a character to ours and an error to the engine. Any pattern holding
      // either is excused, without finding out whether it is the cause, and so is one whose
      // spellings differ.
      bool extension = pattern.find_first_of("]}") != std::string::npos || pattern != judged[i].pattern;
      for (size_t at = pattern.find('\\'); at != std::string::npos && at + 1 < pattern.size();
           at = pattern.find('\\', at + 2)) {
        // Looks at the character after each backslash. The search goes on two characters later, so
        // in `\\-` the second backslash is taken as escaped, and the `-` after it is not mistaken
        // for an escape.
        extension = extension || std::string_view("!\"#%&',-:;<=>@_`~").find(pattern[at + 1]) != std::string::npos;
      }
      if (!extension) {
        EXPECT_FALSE(compiled) << "the standard refuses it";
      }
      // A refused pattern has no digits to compare, so the case ends here whatever ours made of
      // it.
      continue;
    }
    ASSERT_TRUE(compiled) << why;
    for (size_t t = 0; t < texts.size(); ++t) {
      // A new budget for each text, so that an answer does not depend on what the texts before it
      // cost.
      uint64_t budget = uint64_t{1} << 32;
      const bool found = compiled->Search(texts[t], budget) == Found::kYes;
      // Relies on the script writing one digit for each text, in the order of the texts.
      EXPECT_EQ(found, verdicts[i][t] == '1') << "in \"" << json_pattern_oracle::Shown(texts[t]) << "\"";
      ++compared;
    }
  }
  // 3000 rounds of 6 texts could give 18000 comparisons, less those of refused patterns. The floor
  // catches a generator that drifts into writing mostly patterns that the engine refuses, which
  // would otherwise pass while testing little.
  EXPECT_GT(compared, 10000);
}

// Twice the text takes twice the steps, and few per character, for the counts that took the library's time past any
// bound.
TEST(JsonPattern, TakesStepsInProportionToTheText) {
  // Each text must give the same answer when written twice, since the loop below searches both
  // lengths. The runs of 99998 are one short of the count, and the "b" after each keeps two copies
  // from joining into a longer run.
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
      // `Search` takes its steps off the budget it is handed, so what is gone from it afterwards
      // is the cost of that search.
      uint64_t budget = ample;
      EXPECT_EQ(pattern->Search(Times(c.text, copies), budget), c.found);
      steps[copies - 1] = ample - budget;
    }
    // The texts are ASCII, so their size in bytes is also their number of characters.
    EXPECT_LE(steps[0], 8 * c.text.size());
    // A search whose cost grew with the square of the text would come to about 4 times. The 0.05
    // leaves room for costs that do not exactly double.
    EXPECT_LE(steps[1], 2.05 * steps[0]);
  }
}

// A pattern whose sets of states outgrow what is cached for it (here one for each way the last 15 characters can be)
// finds what the automaton does, in steps that stay in proportion to the text.
TEST(JsonPattern, FindsTheSameWhenItsCachedStatesOverflow) {
  std::string why;
  const auto pattern = Pattern::Compile("a[ab]{15}$", why);
  ASSERT_TRUE(pattern) << why;
  std::mt19937 random(5);
  // Odd rounds are made to match and even ones not to, so that both answers are checked after the
  // cache has overflowed.
  for (int round = 0; round < 4; ++round) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "ab"[random() & 1];
    // `[ab]{15}$` covers the last 15 characters, and the text holds only "a" and "b", so the 16th
    // from the end decides the answer by itself.
    text[text.size() - 16] = round % 2 ? 'a' : 'b';
    const uint64_t ample = uint64_t{1} << 40;
    uint64_t budget = ample;
    EXPECT_EQ(pattern->Search(text, budget), round % 2 ? Found::kYes : Found::kNo);
    // Looser than the bound of 8 in the test before, as sets of states that are not cached have to
    // be worked out again.
    EXPECT_LE(ample - budget, 40 * text.size());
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
  // `1000 - afterOne` is the cost of the first search, and the same search must cost the same
  // again. If the first left 990, the second must leave 980. The count may therefore not shrink
  // because of what an earlier search cached.
  EXPECT_EQ(budget, afterOne - (1000 - afterOne));
  EXPECT_EQ(pattern->Search(Times("a", 1000), budget), Found::kOverBudget);
  // The budget is unsigned, so an overspent one must end at exactly zero. Taking off more than is
  // left would wrap to a huge number and let the next search run on.
  EXPECT_EQ(budget, 0u);
  EXPECT_EQ(pattern->Search("abc", budget), Found::kOverBudget);
}

}  // namespace
}  // namespace quorlen::json
