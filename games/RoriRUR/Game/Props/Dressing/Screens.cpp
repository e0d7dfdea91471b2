/*
 * Shows one of a list of materials on a screen mesh, chosen by index. The list text is split once
 * at creation, and ShowScreen then swaps the chosen entry in for the original material. The
 * terminal builds on this with a list of four: its lock state picks a pair and its blink phase
 * picks the entry within the pair. Use and the timed Blink both go through SetLocked, which
 * redraws.
 */
#include "games/RoriRUR/Game/Props/Dressing/Screens.h"

#include <cstdio>
#include <cstring>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<AnimatedScreen> AnimatedScreen::s_RTTI("AnimatedScreen", AnimatedScreen::kClassId,
                                                       &AnimatedScreen::RegisterFields, &Destroyable::s_RTTI);
CRTTIGameScript<SecurityTerminal> SecurityTerminal::s_RTTI("SecurityTerminal", SecurityTerminal::kClassId,
                                                           &SecurityTerminal::RegisterFields, &AnimatedScreen::s_RTTI);
const CRTTIVoidMethod g_SecurityTerminalBlinkMethod(&SecurityTerminal::s_RTTI, "Blink",
                                                    &ScriptMethod<SecurityTerminal, &SecurityTerminal::Blink>);

void AnimatedScreen::RegisterFields() {
  RTTIFields<AnimatedScreen> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&AnimatedScreen::nScreenMaterial, "nScreenMaterial", "f:EDIT;c:AnimatedScreen;");
  fields.String<qrv::string, &AnimatedScreen::sMaterialsList>("sMaterialsList", "f:EDIT;c:AnimatedScreen;");
  fields.Value<CRTTIFieldInt>(&AnimatedScreen::nStartupScreenIdx, "nStartupScreenIdx", "f:EDIT;c:AnimatedScreen;");
  fields.String<qrv::string, &AnimatedScreen::sOriginalMaterial>(
      "sOriginalMaterial", "f:EDIT;c:AnimatedScreen;d:Material to be replaced.;");
}

void SecurityTerminal::RegisterFields() {
  RTTIFields<SecurityTerminal> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&SecurityTerminal::bIsLocked, "bIsLocked", "f:EDIT;e:CHECKBOX;c:SecurityTerminal;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&SecurityTerminal::fBlinkTime, "fBlinkTime", "f:EDIT;c:SecurityTerminal;");
  fields.Value<CRTTIFieldInt>(&SecurityTerminal::nDefaultStateTexture, "nDefaultStateTexture",
                              "f:EDIT;c:SecurityTerminal;");
}

AnimatedScreen::AnimatedScreen() { fHealth = kScreenHealth; }

void AnimatedScreen::OnCreate() {
  Destroyable::OnCreate();
  // The list is split only here, so a later change to sMaterialsList does not reach m_Materials by
  // itself.
  ParseMaterialsList();
  // Not to be used until a script says so.
  Disable();
}

// Splits at commas and semicolons and trims blanks. Empty pieces are kept, so an entry's index is
// its place in the text: "a.mat, b.mat;;c.mat" gives four entries, with c.mat at index 3. An empty
// text gives one empty entry.
void AnimatedScreen::ParseMaterialsList() {
  m_Materials.clear();
  const std::string list = sMaterialsList.c_str();
  constexpr const char* kBlank = "\t\n\f\r ";
  size_t start = 0;
  while (true) {
    const size_t end = list.find_first_of(",;", start);
    std::string piece = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t first = piece.find_first_not_of(kBlank);
    // A piece of nothing but blanks is handled first, as it has no first or last character to cut
    // between. For " a.mat " the bounds are 1 and 5, so 5 characters are taken.
    piece = first == std::string::npos ? std::string() : piece.substr(first, piece.find_last_not_of(kBlank) - first + 1);
    m_Materials.push_back(piece);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void AnimatedScreen::ShowScreen(int index) {
  // Stored even when it is out of range; the mesh then keeps what it shows, while Save and
  // DescribeState still report this index.
  m_ScreenIndex = index;
  if (index < 0 || index >= static_cast<int>(m_Materials.size())) return;
  ReplaceOriginalMaterial(sOriginalMaterial.c_str(), m_Materials[static_cast<size_t>(index)], "");
}

void AnimatedScreen::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Destroyable::Save(&chunk);
  // The picture shown goes with the screen: a loaded screen shows it again.
  chunk.GetChunk()->WriteInt(m_ScreenIndex);
  chunk.GetChunk()->WriteInt(SavedPhase());
}

void AnimatedScreen::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Destroyable::Load(&chunk);
  const int index = chunk.GetChunk()->ReadInt();
  const int phase = chunk.GetChunk()->ReadInt();
  // Both numbers are read before this test, so a chunk that fails leaves the index and the phase
  // as they were.
  if (chunk.GetChunk()->Failed()) return;
  m_ScreenIndex = index;
  // Anything other than 1 becomes 0, which keeps the loaded phase within the two values blinking
  // uses.
  LoadedPhase(phase == 1 ? 1 : 0);
}

void AnimatedScreen::PostLoad() {
  Destroyable::PostLoad();
  ForgetLastUseRequest();
  // Load only restored the index; the picture is put on the mesh here, after the base class has
  // finished its own post-load.
  ShowScreen(m_ScreenIndex);
}

void AnimatedScreen::DescribeState(std::string& out) {
  const bool shown = m_ScreenIndex >= 0 && m_ScreenIndex < static_cast<int>(m_Materials.size());
  char text[160];
  std::snprintf(text, sizeof text, "screen=%d (%s)", m_ScreenIndex,
                shown ? m_Materials[static_cast<size_t>(m_ScreenIndex)].c_str() : "none");
  out += text;
  // What the mesh's slots really show: a mesh without the screen's material
  // never changes.
  out += " mesh-shows=";
  if (GetMaterialsCount() == 0) out += "none";
  for (int slot = 0; slot < GetMaterialsCount(); ++slot) {
    if (slot > 0) out += ';';
    out += GetMaterialName(slot);
  }
}

SecurityTerminal::SecurityTerminal() {
  // The order matters: SetLocked uses entries 0 and 1 when locked and 2 and 3 when unlocked, with
  // the blink phase choosing within the pair. A replacement list needs the same layout.
  sMaterialsList = "Ekran1GreenOff.mat;Ekran1GreenOn.mat;Ekran1RedOff.mat;Ekran1RedOn.mat";
}

void SecurityTerminal::OnCreate() {
  AnimatedScreen::OnCreate();
  // The phase should start as 0 or 1, because Blink computes 1 - phase. A start of 2 would go to
  // -1, which shows nothing, and back to 2.
  m_BlinkPhase = nDefaultStateTexture;
  // A blink time of zero or less leaves the timer off, and the phase then stays put.
  if (fBlinkTime > 0.0f) CallMethodEvery(&g_SecurityTerminalBlinkMethod, fBlinkTime, fBlinkTime);
}

void SecurityTerminal::SetLocked(bool locked) {
  bIsLocked = locked;
  // In phase 1 a locked terminal shows entry 1 and an unlocked one entry 3.
  ShowScreen(m_BlinkPhase + (locked ? 0 : 2));
}

void SecurityTerminal::Blink() {
  m_BlinkPhase = 1 - m_BlinkPhase;
  // Setting the lock to its present value changes nothing but the picture, which is redrawn for
  // the new phase.
  SetLocked(bIsLocked);
}

bool SecurityTerminal::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  (void)player, (void)type;
  // A query gets the same answer without switching the lock, so asking whether use is possible has
  // no side effect.
  if (!queryOnly) SetLocked(!bIsLocked);
  return true;
}

int SecurityTerminal::GetUseType(IUsingActor* player) {
  (void)player;
  return bIsLocked ? kUseTypeLocked : kUseTypeUnlocked;
}

void SecurityTerminal::DescribeState(std::string& out) {
  out += bIsLocked ? "locked=yes " : "locked=no ";
  AnimatedScreen::DescribeState(out);
}
