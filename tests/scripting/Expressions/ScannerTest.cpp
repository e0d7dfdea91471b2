// The scanner as one table of (text, tokens): longest match, the earlier
// pattern between equal lengths, and the language's edge cases.

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "scripting/Expressions/Scanner.h"
#include "tests/scripting/Expressions/ExpressionTestSupport.h"

namespace parser::test {
namespace {

// A token in a form that can be compared and printed: its code plus its value as text. Render must
// produce the same text as the small makers below, or rows fail although the scanner is right.
struct Tok {
  int token;
  std::string value;  // names, literals and variables; empty for the rest
  bool operator==(const Tok&) const = default;
};
Tok Name(const char* n) { return {kTokName, n}; }
Tok Int(int32_t v) { return {kTokInt, std::to_string(v)}; }
// The text is what %g prints, not what the script contains: "5." is expected as "5" and ".5" as
// "0.5".
Tok Float(const char* v) { return {kTokFloat, v}; }
Tok Bool(bool v) { return {kTokBool, v ? "1" : "0"}; }
Tok Short(const std::string& v) { return {kTokShortString, v}; }
Tok Long(const std::string& v) { return {kTokLongString, v}; }
Tok Kw(int token) { return {token, ""}; }
// A character without a token of its own comes back as its code. The unsigned type keeps 0xE9 at
// 233 where a signed char would turn negative.
Tok Ch(unsigned char c) { return {c, ""}; }
Tok Var(int token, const char* name) { return {token, name}; }
const Tok kInvalid{kTokInvalid, ""};

// The test framework prints mismatching tokens through this operator, which it finds because it
// shares a namespace with Tok.
std::ostream& operator<<(std::ostream& out, const Tok& t) { return out << t.token << " '" << t.value << "'"; }

// Knows the variables of one table, as a parse's scopes would.
class TableNames final : public visible_variables {
 public:
  symbol_table table;
  // kAnyType lets a name match whatever its type is. The reference returned passes to the
  // scanner's value.
  variable* find_visible(const char* name) override { return table.find_ref(name, kAnyType); }
};

std::string Render(int token, const token_value& value) {
  char number[32];
  switch (token) {
    case kTokName:
    case kTokShortString:
    case kTokLongString:
      return std::string(value.text.c_str(), value.text.length());
    case kTokInt:
      return std::to_string(value.integer);
    case kTokFloat:
      std::snprintf(number, sizeof(number), "%g", static_cast<double>(value.real));
      return number;
    case kTokBool:
      return value.boolean ? "1" : "0";
    default:
      // The range check needs the variable tokens to be numbered without gaps from kTokVarBool to
      // kTokVarString. Outside it there is no variable to read, so the text stays empty.
      return token >= kTokVarBool && token <= kTokVarString ? value.var()->name : "";
  }
}

std::vector<Tok> Scan(const std::string& text, visible_variables* names = nullptr, int* last_line = nullptr) {
  std::string buffer = text;
  // The scanner requires two closing NULs, and the size passed to it includes them.
  buffer.push_back('\0');
  buffer.push_back('\0');
  scanner s(names);
  EXPECT_TRUE(s.set_text(buffer.data(), static_cast<uint32_t>(buffer.size())));
  std::vector<Tok> tokens;
  token_value value;
  // The limit of 64 ends the loop if the scanner never reports the end. It also means that a row
  // with more tokens would be cut short.
  for (int token; (token = s.next(value)) != kTokEnd && tokens.size() < 64;)
    tokens.push_back({token, Render(token, value)});
  // Read after the end token, so newlines behind the last visible token are counted too.
  if (last_line) *last_line = s.line();
  return tokens;
}

using ScannerTest = ExpressionTest;

TEST_F(ScannerTest, TextsScanIntoTheirTokens) {
  // The lengths stand on both sides of a limit: a name of 100 characters passes and one of 1025 is
  // invalid, while a string of 62 is short and one of 63 is long.
  const std::string name100(100, 'n');
  const std::string name1025(1025, 'n');
  const std::string chars62(62, 'q');
  const std::string chars63(63, 'q');
  struct Row {
    std::string text;
    std::vector<Tok> tokens;
  };
  // Longest match explains the surprising rows. In "x-1" the integer -1 is longer than a lone
  // minus, so no operator appears; the blank in "x - 1" separates them. Since the sign belongs to
  // the literal, -2147483648 fits, while 2147483648 is one too large and gives a single invalid
  // token.
  const Row cases[] = {
      {"x-1", {Name("x"), Int(-1)}},
      {"x - 1", {Name("x"), Ch('-'), Int(1)}},
      {"2-1", {Int(2), Int(-1)}},
      {"1e5", {Int(1), Name("e5")}},
      {"v.xy", {Name("v"), Kw(kTokSelectX), Name("y")}},
      {"v.xyz .w", {Name("v"), Kw(kTokSelectXyz), Kw(kTokSelectW)}},
      {"True TRUE true FALSE false", {Name("True"), Bool(true), Bool(true), Bool(false), Bool(false)}},
      {".5 -.5 5. 1.25 -3.", {Float("0.5"), Float("-0.5"), Float("5"), Float("1.25"), Float("-3")}},
      {"1.5.x", {Float("1.5"), Kw(kTokSelectX)}},
      {"- .", {Ch('-'), Ch('.')}},
      {"dist2 dist3 vec34 ifx mtx44 mtx", {Kw(kTokDist2), Name("dist3"), Name("vec34"), Name("ifx"), Name("mtx44"), Kw(kTokTypeMtx)}},
      {"use call If elseif else if", {Kw(kTokCall), Kw(kTokCall), Name("If"), Kw(kTokElseIf), Kw(kTokElse), Kw(kTokIf)}},
      {"a==b||c&&d", {Name("a"), Kw(kTokEqual), Name("b"), Kw(kTokOrOr), Name("c"), Kw(kTokAndAnd), Name("d")}},
      {"<=>=!=<|&", {Kw(kTokLessEqual), Kw(kTokGreaterEqual), Kw(kTokNotEqual), Ch('<'), Ch('|'), Ch('&')}},
      {"a \xE9 b", {Name("a"), Ch(0xE9), Name("b")}},
      {"a\vb", {Name("a"), Ch('\v'), Name("b")}},
      {"x // note", {Name("x")}},
      {"x // note\ny", {Name("x"), Name("y")}},
      {"/* a * / b */ z", {Name("z")}},
      {"a /* never closed", {Name("a")}},
      {"'abc", {Ch('\''), Name("abc")}},
      {"'a\"b' \"it's\"", {Short("a\"b"), Short("it's")}},
      {"\"\"", {Short("")}},
      {std::string("a\0b", 3), {Name("a")}},
      {"2147483647 -2147483648", {Int(INT_MAX), Int(INT_MIN)}},
      {"2147483648", {kInvalid}},
      {"-99999999999", {kInvalid}},
      {name100, {Name(name100.c_str())}},
      {name1025, {kInvalid}},
      {"'" + chars62 + "'", {Short(chars62)}},
      {"'" + chars63 + "'", {Long(chars63)}},
  };
  // The message is cut to 40 characters because some rows are very long.
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << "text: " << c.text.substr(0, 40);
}

TEST_F(ScannerTest, VisibleVariablesComeBackTypedWithTheirNode) {
  TableNames names;
  var<int32_t>* x = make<var<int32_t>>("x", kDeclared, As<int32_t>(I(1)));
  names.table.insert(x);
  names.table.insert(make<var<vec3>>("v", kDeclared, As<vec3>(V3(1, 2, 3))));
  // Known names come back typed, while y is unknown and stays a plain name. The x in "v.x" is a
  // selector even though a variable x is visible.
  EXPECT_EQ(Scan("int x = v.x + y", &names),
            (std::vector<Tok>{Kw(kTokTypeInt), Var(kTokVarInt, "x"), Ch('='), Var(kTokVarVec3, "v"), Kw(kTokSelectX),
                              Ch('+'), Name("y")}));
  EXPECT_EQ(x->refs(), 1) << "the scanned references went with their values";
  std::string text = "x";
  text += std::string(2, '\0');
  // Scanned by hand, because Scan drops its value on return and take_var needs one that still
  // holds the variable.
  scanner s(&names);
  ASSERT_TRUE(s.set_text(text.data(), static_cast<uint32_t>(text.size())));
  token_value value;
  ASSERT_EQ(s.next(value), kTokVarInt);
  variable* taken = value.take_var();
  EXPECT_EQ(taken, x);
  // One reference is the table's and the other has moved from the value to the caller, who must
  // release it.
  EXPECT_EQ(x->refs(), 2) << "the grammar takes over the scanner's reference";
  taken->release();
}

TEST_F(ScannerTest, LinesCountEveryNewlineTheTokensAndCommentsConsume) {
  struct Row {
    const char* text;
    int line;
  };
  const Row cases[] = {
      {"a\nb\n", 3},
      {"/* one\ntwo\n */ x", 3},
      {"'multi\nline' x", 2},
      {"// c\r\nx", 2},
      {"x", 1},
  };
  for (const auto& c : cases) {
    int line = 0;
    Scan(c.text, nullptr, &line);
    EXPECT_EQ(line, c.line) << c.text;
  }
}

TEST_F(ScannerTest, ATextMustEndInTwoNulsAndAStreamIsReadWhole) {
  scanner s(nullptr);
  // sizeof includes the literal's own terminator, so the scanner gets two bytes of which only the
  // last is NUL.
  const char one_nul[] = "x";  // "x" and a single NUL
  EXPECT_FALSE(s.set_text(one_nul, sizeof(one_nul)));
  token_value value;
  EXPECT_EQ(s.next(value), kTokEnd) << "nothing to scan";

  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  // The blanks push the tokens 10000 characters into the stream, where a read that stopped after a
  // small first block would miss them.
  std::string long_text(10000, ' ');
  long_text += "last 7";
  std::fputs(long_text.c_str(), stream);
  // Writing left the position at the end of the stream; without the rewind there would be nothing
  // to read.
  std::rewind(stream);
  ASSERT_TRUE(s.set_stream(stream));
  // Closing before the first token is requested proves that set_stream has already taken in the
  // whole text.
  std::fclose(stream);
  ASSERT_EQ(s.next(value), kTokName);
  EXPECT_STREQ(value.text.c_str(), "last");
  ASSERT_EQ(s.next(value), kTokInt);
  EXPECT_EQ(value.integer, 7);
  EXPECT_EQ(s.next(value), kTokEnd);
}

}  // namespace
}  // namespace parser::test
