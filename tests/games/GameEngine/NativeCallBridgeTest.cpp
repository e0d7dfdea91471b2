/*
 * Drives NativeCallBridge with class, member and function names as text and checks the texts it
 * answers. List, Read and Call wrap the bridge's string types, while bridge_, source_, vehicle_
 * and truck_ come from BridgeTest. Objects are handed over by one of their base parts: member
 * access uses the GameObjectPart, ExecuteCall the IGSObjectPart. A call takes two steps,
 * PrepareCall and then ExecuteCall, and the bridge keeps the prepared call in between. The last
 * tests cover refused calls, a source that won't open and a bridge after Shutdown.
 */
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/filesystem/fs_file.h"
#include "tests/games/GameEngine/BridgeTestClasses.h"

namespace bridgetest {
namespace {

// Builds an argument list in the bridge's own types; Texts({}) serves functions without
// parameters.
qrv::vector<qrv::string> Texts(std::initializer_list<const char*> texts) {
  qrv::vector<qrv::string> out;
  for (const char* text : texts) out.push_back(qrv::string(text));
  return out;
}

std::vector<std::string> ToStd(const qrv::vector<qrv::string>& texts) {
  std::vector<std::string> out;
  for (const qrv::string& text : texts) out.emplace_back(text.c_str());
  return out;
}

// The cast to the base moves the pointer to that part, and the conversion to void* keeps the moved
// address. Turning &v straight into void* would hand over the start of the whole object instead.
void* GameObjectOf(Vehicle& v) { return static_cast<GameObjectPart*>(&v); }
void* GsObjectOf(Vehicle& v) { return static_cast<IGSObjectPart*>(&v); }

// The form of %p is up to the C library, so the expected text is made with the same format rather
// than written out.
std::string AddressOf(const void* address) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "[%p]", address);
  return buffer;
}

class NativeCallBridgeTest : public BridgeTest {
 protected:
  std::vector<std::string> List(const char* cls, const char* prefix, bool functions, bool members) {
    qrv::vector<qrv::string> out;
    bridge_.ListMembers(cls, out, prefix, functions, members);
    return ToStd(out);
  }
  // A Truck can be passed as well: it binds to the Vehicle inside it, and the GameObjectPart is
  // taken from there.
  std::string Read(Vehicle& v, const char* cls, const char* member) {
    qrv::string out;
    bridge_.ReadMember(out, GameObjectOf(v), cls, member);
    return out.c_str();
  }
  // Prepares and runs one call; a refused preparation answers its error text.
  std::string Call(Vehicle& v, const char* cls, const char* function, const qrv::vector<qrv::string>& args) {
    // Null means that nothing was refused, not that the call can run: with a source that won't
    // open, PrepareCall also answers null and the failure text only comes from ExecuteCall.
    if (const char* error = bridge_.PrepareCall(cls, function, args)) return std::string("refused: ") + error;
    qrv::string out;
    bridge_.ExecuteCall(cls, out, GsObjectOf(v));
    return out.c_str();
  }
};

TEST_F(NativeCallBridgeTest, ListsByPrefixWithoutCaseOwnClassFirst) {
  EXPECT_EQ(List("Vehicle", "get", true, true), (std::vector<std::string>{"GetGear"}));  // GetRTTI is not listed
  // Speak appears twice because each overload is listed by itself.
  EXPECT_EQ(List("Vehicle", "s", true, false),
            (std::vector<std::string>{"SetGear", "Scale", "Shift", "Speak", "Speak", "Sum16"}));
  EXPECT_EQ(List("Vehicle", "S", false, true), (std::vector<std::string>{"s_iCount"}));
  EXPECT_TRUE(List("Vehicle", "s", false, false).empty());
  // An empty prefix lists nothing, rather than everything.
  EXPECT_TRUE(List("Vehicle", "", true, true).empty());
  EXPECT_TRUE(List("Nope", "s", true, true).empty());

  const std::vector<std::string> truck = List("Truck", "M_", false, true);
  // The order runs from Truck's own m_fLoad through Vehicle's members to GameObject's. The count
  // covers all three, so it changes when any of these classes gains or loses a member starting
  // with m_.
  ASSERT_EQ(truck.size(), 16u);
  EXPECT_EQ(truck.front(), "m_fLoad");
  EXPECT_EQ(truck[1], "m_iGear");
  EXPECT_EQ(truck.back(), "m_iFlags");  // GameObject comes after Vehicle's own members
}

TEST_F(NativeCallBridgeTest, WholeFunctionNameListsItsSignature) {
  // When the prefix is a whole function name, the answer changes from names to a signature
  // followed by the name with an open bracket. Both keep the declared spelling, although "setgear"
  // was asked for.
  EXPECT_EQ(List("Vehicle", "setgear", true, false), (std::vector<std::string>{"SetGear(int)", "SetGear("}));
  EXPECT_EQ(List("Vehicle", "Shift", true, false),
            (std::vector<std::string>{"Shift(enum bridgetest::EGear, char, unsigned char, __int64)", "Shift("}));
  // Two overloads: the one found last, then the opening.
  EXPECT_EQ(List("Vehicle", "speak", true, false), (std::vector<std::string>{"Speak(int, int)", "Speak("}));
  // Types are spelled as the symbols spell them, so the string parameter shows up as class
  // qrv::string_base<char>.
  EXPECT_EQ(List("Truck", "Describe", true, false),
            (std::vector<std::string>{"Describe(const class qrv::string_base<char> &, bool)", "Describe("}));
}

TEST_F(NativeCallBridgeTest, ClassesOfTheLibrariesAreNeverEntered) {
  // Names in std:: and names with a leading underscore are answered like classes that don't exist.
  EXPECT_TRUE(List("std::Hidden", "p", false, true).empty());
  qrv::string out;
  bridge_.ReadMember(out, &vehicle_, "std::Hidden", "padding");
  EXPECT_STREQ(out.c_str(), "No such class");
  bridge_.ReadMember(out, &vehicle_, "_Hidden", "padding");
  EXPECT_STREQ(out.c_str(), "No such class");
}

TEST_F(NativeCallBridgeTest, ReadsEveryKindThroughTheObjectsGameObjectPart) {
  // Several values are picked to catch a wrong width or sign: -5000000000 doesn't fit in 32 bits,
  // and a level of 200 read as a signed char would show -56. Floating-point values are shown with
  // four decimals, chars and enums as numbers.
  const std::pair<const char*, const char*> cases[] = {
      {"m_iGear", "1"},
      {"m_fSpeed", "12.5000"},
      {"m_dMass", "250.2500"},
      {"m_lDistance", "-5000000000"},
      {"m_bBoost", "true"},
      {"m_sName", "\"quad\""},
      {"m_vSize", "[1.0000 2.0000]"},
      {"m_vPos", "[1.0000 2.0000 3.0000]"},
      {"m_vColor", "[0.5000 0.2500 0.0000 1.0000]"},
      {"m_cGrade", "-3"},
      {"m_ucLevel", "200"},
      {"m_eGear", "2"},
      {"s_iCount", "4"},
      {"m_iFlags", "3"},
  };
  for (const auto& [member, expected] : cases) EXPECT_EQ(Read(vehicle_, "Vehicle", member), expected) << member;

  // A type without a text form is answered with its type name and the member's address. A null
  // vec3 pointer gets the same treatment; once it points to something, the vector behind it is
  // shown.
  EXPECT_EQ(Read(vehicle_, "Vehicle", "m_uFlags"), "unsigned int " + AddressOf(&vehicle_.m_uFlags));
  EXPECT_EQ(Read(vehicle_, "Vehicle", "m_pTarget"), "class vec3 * " + AddressOf(&vehicle_.m_pTarget));
  vec3 target(7, 8, 9);
  vehicle_.m_pTarget = &target;
  EXPECT_EQ(Read(vehicle_, "Vehicle", "m_pTarget"), "[7.0000 8.0000 9.0000]");

  // Vehicle sits behind another base inside Truck.
  truck_.m_vPos = vec3(4, 5, 6);
  EXPECT_EQ(Read(truck_, "Truck", "m_vPos"), "[4.0000 5.0000 6.0000]");
  EXPECT_EQ(Read(truck_, "Truck", "m_fLoad"), "2.0000");

  EXPECT_EQ(Read(vehicle_, "Vehicle", "m_nothing"), "No such member");
  qrv::string out;
  bridge_.ReadMember(out, nullptr, "Vehicle", "m_iGear");  // no object: nothing to show
  EXPECT_STREQ(out.c_str(), "");
  // A static member needs no object, so a null one still reads it.
  bridge_.ReadMember(out, nullptr, "Vehicle", "s_iCount");
  EXPECT_STREQ(out.c_str(), "4");
  EXPECT_EQ(Read(vehicle_, "Nope", "m_iGear"), "No such class");
}

// One write and the text that reading gives afterwards. Where the write must be refused, readBack
// is the value a new Vehicle starts with.
struct WriteCase {
  const char* member;
  const char* text;
  const char* readBack;
};

TEST_F(NativeCallBridgeTest, WritesAcceptOnlyTextsThatRead) {
  // Zero is the delicate value, because a plain number parser answers 0 for "abc" too: "0.0" has
  // to be stored, while "abc" has to leave 12.5. Vectors are written whole or not at all, so "1 2"
  // and "[1 x 3]" leave [1 2 3].
  const WriteCase cases[] = {
      {"m_fSpeed", "abc", "12.5000"},     {"m_fSpeed", "0.0", "0.0000"},   {"m_fSpeed", "3.25", "3.2500"},
      {"m_dMass", "0", "0.0000"},         {"m_dMass", "x1", "250.2500"},   {"m_iGear", "abc", "1"},
      {"m_iGear", "0", "0"},              {"m_iGear", "-4", "-4"},         {"m_eGear", "1", "1"},
      {"m_lDistance", "123456789012", "123456789012"},                     {"m_vPos", "[4 5 6]", "[4.0000 5.0000 6.0000]"},
      {"m_vPos", "7 8 9", "[7.0000 8.0000 9.0000]"},                       {"m_vPos", "1 2", "[1.0000 2.0000 3.0000]"},
      {"m_vPos", "[1 x 3]", "[1.0000 2.0000 3.0000]"},                     {"m_vPos", "[0 0.0 0]", "[0.0000 0.0000 0.0000]"},
      {"m_vSize", "3 4", "[3.0000 4.0000]"},                               {"m_vColor", "1 2 3 4", "[1.0000 2.0000 3.0000 4.0000]"},
      {"m_bBoost", "FALSE", "false"},     {"m_bBoost", "2", "true"},       {"m_bBoost", "0", "false"},
      {"m_sName", "bike", "\"bike\""},    {"m_cGrade", "-7", "-7"},        {"m_ucLevel", "17", "17"},
      {"m_ucLevel", "abc", "200"},        {"m_iFlags", "9", "9"},
  };
  for (const WriteCase& c : cases) {
    // A new Vehicle per case lets a refused write show the starting value and not the result of
    // the case before.
    Vehicle v;
    bridge_.WriteMember("Vehicle", GameObjectOf(v), c.member, c.text);
    EXPECT_EQ(Read(v, "Vehicle", c.member), c.readBack) << c.member << " <- " << c.text;
  }

  bridge_.WriteMember("Vehicle", GameObjectOf(vehicle_), "m_uFlags", "9");  // no text form: nothing
  EXPECT_EQ(vehicle_.m_uFlags, 7u);
  bridge_.WriteMember("Truck", GameObjectOf(truck_), "m_iGear", "3");
  EXPECT_EQ(truck_.m_iGear, 3);
  bridge_.WriteMember("Vehicle", GameObjectOf(vehicle_), "s_iCount", "11");
  EXPECT_EQ(Vehicle::s_iCount, 11);
  // The member is static and outlives vehicle_, so it is put back to the 4 that the reading test
  // expects.
  Vehicle::s_iCount = 4;
  bridge_.WriteMember("Vehicle", nullptr, "m_iGear", "5");  // no object: nothing to write
  bridge_.WriteMember("Nope", GameObjectOf(vehicle_), "m_iGear", "5");
  EXPECT_EQ(vehicle_.m_iGear, 1);
}

TEST_F(NativeCallBridgeTest, PreparedCallsConvertTheirArgumentsPerKind) {
  EXPECT_EQ(Call(vehicle_, "Vehicle", "SetGear", Texts({"5"})), "");
  EXPECT_EQ(vehicle_.m_iGear, 5);
  EXPECT_EQ(Call(vehicle_, "Vehicle", "GetGear", Texts({})), "5 (0x5)");
  // The decimal part is signed, so a result with all 32 bits set shows as -1.
  EXPECT_EQ(Call(vehicle_, "Vehicle", "MaxFlags", Texts({})), "-1 (0xffffffff)");
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Scale", Texts({"1.5", "2"})), "3.0000");
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Describe", Texts({"a ", "true"})), "\"a VEHICLE\"");
  // As a call argument, "true" and "1" switch the flag on but "TRUE" doesn't. WriteMember differs:
  // it does understand "FALSE" in capitals.
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Describe", Texts({"a ", "TRUE"})), "\"a vehicle\"");
  EXPECT_EQ(Call(truck_, "Truck", "Describe", Texts({"b ", "1"})), "\"b TRUCK\"");
  // "[]" is a valid vector that adds nothing: [1 2 3] plus [1 1 1] gives [2 3 4]. With [0.5 0 0]
  // in its place below, x becomes 2.5.
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Offset", Texts({"[1 1 1]", "[]"})), "[2.0000 3.0000 4.0000]");
  EXPECT_EQ(Call(truck_, "Truck", "Offset", Texts({"[1 1 1]", "[0.5 0 0]"})), "[2.5000 3.0000 4.0000]");
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Half", Texts({"[4 6]"})), "[2.0000 3.0000]");
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Tint", Texts({"[1 2 3 4]"})), "[2.0000 4.0000 6.0000 8.0000]");
  // Both the argument and the result lie below the 32-bit minimum of -2147483648, so cutting
  // either to an int would show.
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Twice", Texts({"-3000000000"})), "-6000000000");
  EXPECT_EQ(Call(vehicle_, "Vehicle", "IsBoosting", Texts({})), "true");
  // The number of arguments picks the overload.
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Speak", Texts({"2"})), "2 (0x2)");
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Speak", Texts({"2", "3"})), "5 (0x5)");
  // The parameters are an enum, a char, an unsigned char and a 64-bit integer. The char takes the
  // first letter of "xyz", and the unsigned char keeps the low byte of 300, which is 44, so
  // m_lDistance ends at 10 + 44 = 54.
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Shift", Texts({"-1", "xyz", "300", "10"})), "-1 (0xffffffff)");
  EXPECT_EQ(vehicle_.m_cLastTag, 'x');
  EXPECT_EQ(vehicle_.m_lDistance, 10 + (300 & 0xff));

  // A prepared call runs as often as it is asked to.
  ASSERT_EQ(bridge_.PrepareCall("Vehicle", "SetGear", Texts({"8"})), nullptr);
  qrv::string out;
  // Zeroed after the preparation, so the 8 checked below can only come from ExecuteCall.
  vehicle_.m_iGear = 0;
  bridge_.ExecuteCall("Vehicle", out, GsObjectOf(vehicle_));
  Vehicle other;
  // The prepared call keeps the arguments but no object; each run names its own.
  bridge_.ExecuteCall("Vehicle", out, GsObjectOf(other));
  EXPECT_EQ(vehicle_.m_iGear, 8);
  EXPECT_EQ(other.m_iGear, 8);
}

TEST_F(NativeCallBridgeTest, CallFailuresAnswerTheirTexts) {
  EXPECT_EQ(Call(vehicle_, "Nope", "GetGear", Texts({})), "refused: No such class");
  // Speak exists with one and with two parameters, so three match neither.
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Speak", Texts({"1", "2", "3"})), "refused: No such function");
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Offset", Texts({"[1 2]", "[]"})), "refused: Invalid vector");
  // This and the next two calls pass PrepareCall, hence no "refused: " in front. Their failure is
  // answered at execution.
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Level", Texts({})), "Unsupported return type unsigned char");
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Handle", Texts({})), "Unsupported return type void * of function Handle");
  EXPECT_EQ(Call(vehicle_, "Vehicle", "InlineOnly", Texts({"1"})),
            "Can't call engine function when vardexengine.pdb is not initialized");

  // Sixteen arguments are the most a call takes, and sixteen ones add up to 16 (0x10). The
  // seventeenth gets the text about too many parameters, not the one about a missing function.
  std::vector<const char*> sixteen(16, "1");
  qrv::vector<qrv::string> args;
  for (const char* text : sixteen) args.push_back(qrv::string(text));
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Sum16", args), "16 (0x10)");
  args.push_back(qrv::string("1"));
  EXPECT_EQ(Call(vehicle_, "Vehicle", "Sum16", args), "refused: Too many parameters");

  // A refused preparation leaves nothing to run.
  qrv::string out;
  EXPECT_STREQ(bridge_.PrepareCall("Vehicle", "Offset", Texts({"[1 2]", "[]"})), "Invalid vector");
  bridge_.ExecuteCall("Vehicle", out, GsObjectOf(vehicle_));
  EXPECT_STREQ(out.c_str(), "No such function");
  // Prepared successfully first, so that "null call" is down to the null object alone.
  ASSERT_EQ(bridge_.PrepareCall("Vehicle", "GetGear", Texts({})), nullptr);
  bridge_.ExecuteCall("Vehicle", out, nullptr);
  EXPECT_STREQ(out.c_str(), "null call");
  // The class name is looked up again at execution, although a call is still prepared.
  bridge_.ExecuteCall("Nope", out, GsObjectOf(vehicle_));
  EXPECT_STREQ(out.c_str(), "No such class");
}

TEST_F(NativeCallBridgeTest, UnopenableSourceAnswersNotInitialized) {
  // Early enough, although bridge_ already exists: the source is opened on the first request, not
  // on construction.
  source_.openSucceeds = false;
  qrv::string out;
  bridge_.ReadMember(out, GameObjectOf(vehicle_), "Vehicle", "m_iGear");
  EXPECT_STREQ(out.c_str(), "PDB file not initialized or incorrect!");
  // Null here doesn't mean ready; the text of the failure follows from ExecuteCall.
  EXPECT_EQ(bridge_.PrepareCall("Vehicle", "GetGear", Texts({})), nullptr);
  bridge_.ExecuteCall("Vehicle", out, GsObjectOf(vehicle_));
  EXPECT_STREQ(out.c_str(), "PDB file not initialized or incorrect!");
  EXPECT_TRUE(List("Vehicle", "s", true, true).empty());
  EXPECT_EQ(source_.openedPath, "bin/Kelvo_x86.pdb");

  // Opening is retried on every request until it works.
  source_.openSucceeds = true;
  EXPECT_EQ(Read(vehicle_, "Vehicle", "m_iGear"), "1");
  // A longer path is cut: of 300 characters, 260 remain.
  EXPECT_EQ(NativeCallBridge(std::string(300, 'p').c_str(), source_).GetPdbPath().size(), 260u);
}

TEST_F(NativeCallBridgeTest, AfterShutdownNothingHappens) {
  // Loading and preparing first gives Shutdown something to make unusable.
  ASSERT_TRUE(bridge_.Load());
  ASSERT_EQ(bridge_.PrepareCall("Vehicle", "SetGear", Texts({"6"})), nullptr);
  bridge_.Shutdown();

  qrv::vector<qrv::string> listed = Texts({"kept"});
  bridge_.ListMembers("Vehicle", listed, "s", true, true);
  // A list passed in stays as it was, whereas ReadMember and ExecuteCall below empty their output
  // string.
  EXPECT_EQ(ToStd(listed), (std::vector<std::string>{"kept"}));
  qrv::string out = "before";
  bridge_.ReadMember(out, GameObjectOf(vehicle_), "Vehicle", "m_iGear");
  EXPECT_STREQ(out.c_str(), "");
  bridge_.WriteMember("Vehicle", GameObjectOf(vehicle_), "m_iGear", "9");
  EXPECT_EQ(bridge_.PrepareCall("Vehicle", "SetGear", Texts({"7"})), nullptr);
  out = "before";
  bridge_.ExecuteCall("Vehicle", out, GsObjectOf(vehicle_));
  EXPECT_STREQ(out.c_str(), "");
  // Neither the write of 9 nor the calls prepared with 6 and 7 reached the object.
  EXPECT_EQ(vehicle_.m_iGear, 1);
  EXPECT_FALSE(bridge_.Load());
}

}  // namespace
}  // namespace bridgetest
