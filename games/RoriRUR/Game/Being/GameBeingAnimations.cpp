/*
 * Turns small integer parts (prefix, weapon, hand, mode, move and action) into animation names,
 * and packs the same parts into one integer id. Compact tables of words and first numbers are
 * expanded once into full lists of action and move names, which the Append methods then look up. A
 * number without a name appends nothing, so composing never fails on an unknown part. The
 * constructor lists the part values in use, and ComputeHash() folds their texts into one number
 * that depends on their order. The object is reached through GetInstance(), which creates it on
 * demand.
 */
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// "Bip01 Spine1" fills two slots: two of the animations' tracks drive the
// same element.
constexpr const char* kBoneNames[GameBeingAnimations::kElementCount] = {
    "Bip01",           "Bip01 Pelvis",     "Bip01 Spine",      "Bip01 Spine1",     "Bip01 Spine1",
    "Bip01 Head",      "Bip01 Neck",       "Bip01 Neck1",      "Bip01 Neck2",      "Bip01 L Clavicle",
    "Bip01 R Clavicle", "Bip01 L Upperarm", "Bip01 R Upperarm", "Bip01 L Forearm",  "Bip01 R Forearm",
    "Bip01 L Hand",    "Bip01 R Hand",     "Bip01 L Foot",     "Bip01 R Foot",     "Bip01 L Calf",
    "Bip01 R Calf",    "Bip01 L Thigh",    "Bip01 R Thigh",    "HSpine",           "LClavicle",
    "RClavicle",       "left_hand",        "right_hand",       "EyeCamera",        "EyeCameraParam"};

// Indexed by prefix number. Entry 4, "Body_", can be composed into a name but is not in the
// constructor's list, so ComputeHash() does not cover it.
constexpr const char* kPrefixNames[] = {"",          "Dace_",          "Brannock_", "TPP_",     "Body_",
                                        "Horse_",    "DaceHorse_",     "BrannockHorse_", "TPPHorse_", "AiHorse_"};
// The hand text also separates the weapon from what follows: hand 2 names no side but still
// supplies the underscore, as in "Unarmed_Stand".
constexpr const char* kHandNames[] = {"_R_", "_L_", "_"};
constexpr const char* kModeNames[] = {"", "D_", "S_", "Duel_"};

// One row stands for a run of consecutive numbers: step i of the group gets number first + i. Runs
// must not overlap, or the later write replaces the earlier name.
struct GroupStart {
  int32_t first;
  const char* word;
};

// Begin, loop and end of one action group, glued to the word.
constexpr GroupStart kActionTriplets[] = {
    {15, "ThrowPrepareUp"}, {18, "ThrowPrepare"}, {22, "Reload"}, {25, "Unload"}, {30, "Fire"},   {33, "Fire"},
    {36, "Fire"},           {40, "NoAmmo"},       {43, "NoAmmo"}, {46, "NoAmmo"}, {50, "DragIn"}, {53, "DragOut"},
    {56, "DragShorten"},    {70, "Fire"},         {73, "Fire"},   {76, "Fire"},   {80, "Hit0"},   {83, "Hit1"},
    {86, "Hit2"},           {93, "Damaged"},      {96, "Wall"}};
// The same with an underscore between word and step.
constexpr GroupStart kActionUnderscoreTriplets[] = {
    {148, "MeleeHold_Attack1"}, {151, "MeleeHold_Attack2"}, {154, "MeleeHold_Attack3"},
    {157, "MeleeHold_Finish"},  {160, "Melee_PushEnemy"},   {163, "Bitten"},
    {166, "MeleeHold_Throw"},   {169, "ThrowWeaponAttack"}, {172, "CarryObject"},
    {175, "HitReactionWeak"},   {178, "HitReactionStrong"}, {181, "Block"},
    {184, "Clinch"},            {187, "HitReactionClinch"}, {380, "TakeObject"},
    {415, "FinisherRear"},      {418, "FinisherRear_Attack0"}, {421, "FinisherRear_Attack1"},
    {424, "FinisherRear_Attack2"}};
// A melee strike: the swing, how it breaks off, fails or carries on.
constexpr GroupStart kActionOctets[] = {
    {99, "MeleeHit0"},        {108, "MeleeHit1"},       {116, "MeleeHit12_4"},    {124, "MeleeHit12_8"},
    {132, "MeleeHit6_11"},    {140, "MeleeHit6_2"},     {220, "MeleeUpperHit0"},  {228, "MeleeUpperHit1"},
    {236, "MeleeHit4_8"},     {244, "MeleeHit4_9"},     {252, "MeleeHit4_11"},    {260, "MeleeLowerHit0"},
    {268, "MeleeLowerHit1"},  {276, "MeleeHit4_12"},    {284, "MeleeHit4_2"},     {300, "MeleeUpDownHit0"},
    {308, "MeleeUpDownHit1"}, {316, "MeleeUpDownHit2"}, {332, "MeleeUStabHit0"},  {340, "MeleeLStabHit0"},
    {348, "MeleeDownUpHit0"}, {356, "MeleeDownUpHit1"}, {364, "MeleeDownUpHit2"}, {430, "Hit_UR0"},
    {438, "Hit_DR0"},         {446, "Hit_DL0"},         {454, "Hit_UL0"},         {470, "MeleeHit0_8"},
    {478, "MeleeHit0_11"},    {486, "MeleeHit1_2"},     {494, "MeleeHit1_4"},     {502, "MeleeHit2_4"},
    {510, "MeleeHit2_6"},     {518, "MeleeHit2_8"},     {526, "MeleeHit2_9"},     {534, "MeleeHit2_11"},
    {542, "MeleeHit11_2"},    {550, "MeleeHit11_3"},    {558, "MeleeHit11_4"},    {566, "MeleeHit11_6"},
    {574, "MeleeHit11_8"},    {582, "MeleeHit8_11"},    {590, "MeleeHit8_12"},    {598, "MeleeHit8_2"},
    {606, "MeleeHit8_3"},     {614, "MeleeHit8_4"}};
constexpr const char* kTripletSteps[] = {"Beg", "Loop", "End"};
constexpr const char* kOctetSteps[] = {"_Beg",      "_Loop",     "_End",     "_BreakLoop",
                                       "_BreakEnd", "_FailLoop", "_ContLoop", "_ContEnd"};

// The last octet starts at 614 and ends at 614 + 7 = 621. The fill loops do not check bounds, so
// raise this count before adding a group that reaches further.
constexpr int32_t kActionNameCount = 622;  // the highest named action is 621
constexpr int32_t kMoveNameCount = 200;    // and the highest named move 199

constexpr GroupStart kMoveTriplets[] = {{3, "StepR"},   {6, "StepL"},  {10, "Jump"},    {13, "Kick"},
                                        {17, "RotateRight"}, {20, "RotateLeft"}, {23, "Dead1"}, {32, "Dead2"},
                                        {194, "LayDown"}, {197, "Brake"}};
constexpr const char* kGaitNames[] = {"Walk", "Trot", "Run", "Sprint"};
// The order is part of the numbering: each direction takes a block of 16 numbers from 128 on, and
// the gait is the offset inside it.
constexpr const char* kDirectionNames[] = {"Forward", "Backward", "Right", "Left"};

// These moves get their text by arithmetic: 36 to 55 is four shelves of five steps, 58 to 69 three
// climbs of four steps, and 96 to 105 ten idles. A changed range must stay a multiple of its step
// count, or the last group is cut short.
constexpr int32_t kShelfFirst = 36, kShelfLast = 55;
constexpr int32_t kClimbFirst = 58, kClimbLast = 69;
constexpr int32_t kIdleFirst = 96, kIdleLast = 105;

// Slots that are not filled stay empty strings, which is how a gap in the numbering is recognised
// as having no name.
struct NameTables {
  std::string actions[kActionNameCount];
  std::string moves[kMoveNameCount];
};

const NameTables& Names() {
  // A function-local static is initialised once, on the first call, even if several threads arrive
  // together. After that the tables are const and are only read.
  static const NameTables tables = [] {
    NameTables t;
    t.actions[3] = "Start";
    t.actions[4] = "ShowBeg";
    t.actions[5] = "ShowEnd";
    t.actions[6] = "HideBeg";
    t.actions[7] = "HideEnd";
    t.actions[91] = "NoShot";
    // Different numbers may share a name: 30, 33 and 70 all become "FireBeg". A name therefore
    // cannot be turned back into one action number.
    for (const GroupStart& g : kActionTriplets) {
      for (int i = 0; i < 3; ++i) t.actions[g.first + i] = std::string(g.word) + kTripletSteps[i];
    }
    for (const GroupStart& g : kActionUnderscoreTriplets) {
      for (int i = 0; i < 3; ++i) t.actions[g.first + i] = std::string(g.word) + "_" + kTripletSteps[i];
    }
    // Slot 116 + 4 = 120 first receives the regular "MeleeHit12_4_BreakEnd" here. The special
    // spelling is assigned after the loop and has to stay after it, or it would be overwritten.
    for (const GroupStart& g : kActionOctets) {
      for (int i = 0; i < 8; ++i) t.actions[g.first + i] = std::string(g.word) + kOctetSteps[i];
    }
    // The animation files carry this one with a doubled initial, and models
    // are looked up by the name they carry.
    t.actions[120] = "MMeleeHit12_4_BreakEnd";

    t.moves[0] = "Stand";
    t.moves[192] = "Break";
    for (const GroupStart& g : kMoveTriplets) {
      for (int i = 0; i < 3; ++i) t.moves[g.first + i] = std::string(g.word) + kTripletSteps[i];
    }
    for (int direction = 0; direction < 4; ++direction) {
      for (int gait = 0; gait < 4; ++gait) {
        // Backward is direction 1 and Run is gait 2, so 128 + 16 + 2 = 146 becomes "RunBackward".
        // Twelve numbers after each group of four gaits stay unnamed.
        t.moves[128 + 16 * direction + gait] = std::string(kGaitNames[gait]) + kDirectionNames[direction];
      }
    }
    return t;
  }();
  return tables;
}

void AppendText(qrv::string& name, const char* text) {
  if (text[0] != '\0') name.append(text);
}

void AppendText(qrv::string& name, const std::string& text) {
  if (!text.empty()) name.append(text.c_str());
}

// The alternate bit is cleared first, so 0 and 1 mean "no action" with or without it.
// ComposeName() and ComposeId() both rely on this test, which keeps them agreed on when the move
// counts.
bool IsNoAction(int32_t action) {
  const int32_t low = action & ~GameBeingAnimations::kAlternateBit;
  return low == 0 || low == 1;
}

// Multiplies by 33 and adds each character, wrapping on overflow because the type is unsigned.
// From 0, "A_" gives 65, then 65 * 33 + 95 = 2240. The cast through signed char gives bytes above
// 127 the same negative value whether or not plain char is signed.
uint32_t Fold(uint32_t h, const qrv::string& text) {
  for (uint32_t i = 0; i < text.length(); ++i) {
    h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
  }
  return h;
}

template <typename Append>
uint32_t FoldList(uint32_t h, int32_t max, const qrv::vector<int32_t>& values, Append append) {
  // The maximum goes in before the texts, so a changed limit alters the hash even when the list is
  // the same. The values themselves are not folded, just their text, and an empty text leaves the
  // hash as it was.
  h = h * 33u + static_cast<uint32_t>(max);
  for (int32_t value : values) {
    qrv::string part;
    append(part, value);
    h = Fold(h, part);
  }
  return h;
}

void FillList(qrv::vector<int32_t>& list, std::initializer_list<int32_t> values) {
  for (int32_t v : values) list.push_back(v);
}

// Both ends are included; a first above last adds nothing.
void FillRange(qrv::vector<int32_t>& list, int32_t first, int32_t last) {
  for (int32_t v = first; v <= last; ++v) list.push_back(v);
}

}  // namespace

GameBeingAnimations::GameBeingAnimations() {
  // Order matters in all these lists, because ComputeHash() folds the texts in sequence. Sorting a
  // list or moving a line gives another hash, even though the same values are present.
  FillList(m_Prefixes, {0, 1, 2, 3, 5, 6, 7, 8, 9});
  FillList(m_Weapons, {0});
  FillList(m_Hands, {0, 1, 2});
  FillList(m_Modes, {0, 1, 2, 3});
  FillList(m_Actions, {0, 1, 1025});
  FillList(m_Moves, {0, 23, 24, 25, 32, 33, 34});
  FillRange(m_Moves, 96, 105);
  // The four gaits of each direction, 128 to 131 for Forward and so on. The starts must match the
  // block formula that fills the move names.
  for (int32_t first : {128, 144, 160, 176}) FillRange(m_Moves, first, first + 3);
  FillList(m_Moves, {192});
  FillRange(m_Moves, 17, 22);
  FillRange(m_Moves, 3, 8);
  FillRange(m_Moves, 10, 15);
  FillList(m_Moves, {194, 195, 196});
  FillRange(m_Moves, 36, 55);
  FillRange(m_Moves, 58, 69);
  FillList(m_Moves, {197, 198, 199});
  // The limit is inclusive and is read here, so m_BoneMax must have its value before the
  // constructor body runs.
  FillRange(m_Bones, 0, m_BoneMax);
}

// Returns a reference to the pointer itself, so the exit handler can reset it. If it is null, the
// next call builds a new object, while exitRegistered keeps the handler from being registered
// twice.
GameBeingAnimations*& GameBeingAnimations::GetInstance() {
  static GameBeingAnimations* instance = nullptr;
  static bool exitRegistered = false;
  if (instance == nullptr) {
    instance = new GameBeingAnimations;
    if (!exitRegistered) {
      exitRegistered = true;
      std::atexit([] {
        // Deleting leaves the stored pointer non-null, so the next call returns the same slot
        // instead of creating another object, and the slot can then be cleared.
        delete GetInstance();
        GetInstance() = nullptr;
      });
    }
  }
  return instance;
}

void GameBeingAnimations::AppendMode(qrv::string& name, int32_t mode) const {
  if (mode >= 0 && mode < 4) AppendText(name, kModeNames[mode]);
}

// Weapon 0 is the one with a text; other numbers still count in ComposeId() but leave no trace in
// the name.
void GameBeingAnimations::AppendWeapon(qrv::string& name, int32_t weapon) const {
  if (weapon == 0) name.append("Unarmed");
}

void GameBeingAnimations::AppendPrefix(qrv::string& name, int32_t prefix) const {
  if (prefix >= 0 && prefix < 10) AppendText(name, kPrefixNames[prefix]);
}

void GameBeingAnimations::AppendHand(qrv::string& name, int32_t hand) const {
  if (hand >= 0 && hand < 3) name.append(kHandNames[hand]);
}

void GameBeingAnimations::AppendAlternate(qrv::string& name, int32_t action) const {
  if ((action & kAlternateBit) != 0) name.append("A_");
}

// A real action hides the move completely. With no action the move supplies the text.
void GameBeingAnimations::AppendActionOrMove(qrv::string& name, int32_t move, int32_t action) const {
  if (IsNoAction(action)) {
    AppendMove(name, move);
  } else {
    AppendAction(name, action);
  }
}

void GameBeingAnimations::AppendAction(qrv::string& name, int32_t action) const {
  // Masking lets the alternate form share the word of the plain action; the "A_" that tells them
  // apart comes from AppendAlternate().
  const int32_t low = action & ~kAlternateBit;
  if (low >= 0 && low < kActionNameCount) AppendText(name, Names().actions[low]);
}

void GameBeingAnimations::AppendMove(qrv::string& name, int32_t move) const {
  // The three computed ranges must be tested before the table, whose slots for these numbers are
  // empty and would add nothing.
  if (move >= kShelfFirst && move <= kShelfLast) return AppendShelf(name, move);
  if (move >= kClimbFirst && move <= kClimbLast) return AppendClimb(name, move);
  if (move >= kIdleFirst && move <= kIdleLast) return AppendIdle(name, move);
  if (move >= 0 && move < kMoveNameCount) AppendText(name, Names().moves[move]);
}

void GameBeingAnimations::AppendShelf(qrv::string& name, int32_t move) const {
  static constexpr const char* kSteps[] = {"Start", "Pose", "Loop", "Prev", "Next"};
  if (move < kShelfFirst || move > kShelfLast) return;
  char text[32];
  // Move 43 is 7 past the first shelf move: 7 / 5 = 1 and 7 % 5 = 2, giving "Shelf1Loop".
  std::snprintf(text, sizeof text, "Shelf%d%s", (move - kShelfFirst) / 5, kSteps[(move - kShelfFirst) % 5]);
  name.append(text);
}

void GameBeingAnimations::AppendClimb(qrv::string& name, int32_t move) const {
  static constexpr const char* kSteps[] = {"_Begin", "_Hang", "_Climb", "_End"};
  if (move < kClimbFirst || move > kClimbLast) return;
  char text[32];
  // Move 64 is 6 past the start: 6 / 4 = 1 and 6 % 4 = 2, giving "Climb1_Climb".
  std::snprintf(text, sizeof text, "Climb%d%s", (move - kClimbFirst) / 4, kSteps[(move - kClimbFirst) % 4]);
  name.append(text);
}

void GameBeingAnimations::AppendIdle(qrv::string& name, int32_t move) const {
  // The check keeps the printed number between 0 and 9, so the text fits the small buffer.
  if (move < kIdleFirst || move > kIdleLast) return;
  char text[16];
  std::snprintf(text, sizeof text, "Idle%d", move - kIdleFirst);
  name.append(text);
}

qrv::string& GameBeingAnimations::GetBoneName(qrv::string& name, int32_t bone) const {
  // Replaces the whole string, where the Append methods add to it. A number outside the table
  // gives an empty name.
  name = (bone >= 0 && bone < kElementCount) ? kBoneNames[bone] : "";
  return name;
}

// Each list continues from the hash of the one before, so the sequence of these calls is part of
// the result.
uint32_t GameBeingAnimations::ComputeHash(uint32_t seed) const {
  uint32_t h = seed;
  h = FoldList(h, m_PrefixMax, m_Prefixes, [this](qrv::string& n, int32_t v) { AppendPrefix(n, v); });
  h = FoldList(h, m_WeaponMax, m_Weapons, [this](qrv::string& n, int32_t v) { AppendWeapon(n, v); });
  h = FoldList(h, m_HandMax, m_Hands, [this](qrv::string& n, int32_t v) { AppendHand(n, v); });
  h = FoldList(h, m_ModeMax, m_Modes, [this](qrv::string& n, int32_t v) { AppendMode(n, v); });
  h = FoldList(h, m_MoveMax, m_Moves, [this](qrv::string& n, int32_t v) { AppendMove(n, v); });
  // Actions contribute just their "A_" mark, not their words, so renaming an action leaves the
  // hash unchanged while renaming a listed move alters it.
  h = FoldList(h, m_ActionMax, m_Actions, [this](qrv::string& n, int32_t v) { AppendAlternate(n, v); });
  h = FoldList(h, m_BoneMax, m_Bones, [this](qrv::string& n, int32_t v) { GetBoneName(n, v); });
  return h;
}

void GameBeingAnimations::ComposeName(qrv::string& name, int32_t prefix, int32_t mode, int32_t move, int32_t weapon,
                                      int32_t hand, int32_t action) const {
  // Clearing first lets callers reuse a string. The text order differs from the parameter order:
  // prefix 1, weapon 0, hand 0, mode 1 and action 30 give "Dace_Unarmed_R_D_FireBeg".
  name = "";
  AppendPrefix(name, prefix);
  AppendWeapon(name, weapon);
  AppendHand(name, hand);
  AppendAlternate(name, action);
  AppendMode(name, mode);
  AppendActionOrMove(name, move, action);
}

int32_t GameBeingAnimations::ComposeId(int32_t prefix, int32_t mode, int32_t move, int32_t weapon, int32_t hand,
                                       int32_t action) const {
  // The maxima are inclusive, so each part has max + 1 possible values. These counts are the
  // radices of a mixed-radix number: every part is weighted by the product of the counts before
  // it. With maxima of 9, 0 and 2 for prefix, weapon and hand, prefix 1, hand 2 and mode 1
  // contribute 1 + 20 + 30 = 51. Changing a maximum therefore renumbers the ids.
  const uint32_t p = static_cast<uint32_t>(m_PrefixMax + 1);
  const uint32_t w = static_cast<uint32_t>(m_WeaponMax + 1);
  const uint32_t h = static_cast<uint32_t>(m_HandMax + 1);
  const uint32_t m = static_cast<uint32_t>(m_ModeMax + 1);
  // Move and action share one digit, so it has to be wide enough for the larger of the two.
  const uint32_t r = static_cast<uint32_t>((m_MoveMax > m_ActionMax ? m_MoveMax : m_ActionMax) + 1);
  const bool noAction = IsNoAction(action);
  const uint32_t x = static_cast<uint32_t>(noAction ? move : action);
  // Tells apart a move and an action with the same number: 0 is an action, 1 a move, and 2 is
  // added for the alternate form.
  uint32_t k = noAction ? 1u : 0u;
  if ((action & kAlternateBit) != 0) k += 2u;
  // Unsigned: a part out of its range wraps instead of overflowing.
  const uint32_t id = static_cast<uint32_t>(prefix) + static_cast<uint32_t>(weapon) * p +
                      static_cast<uint32_t>(hand) * p * w + static_cast<uint32_t>(mode) * p * w * h +
                      x * p * w * h * m + k * p * w * h * m * r;
  // Bit 30 is set in every id, so none is 0. Ids stay distinct as long as the parts are in range
  // and the sum is below that bit.
  return static_cast<int32_t>(id | (1u << 30));
}
