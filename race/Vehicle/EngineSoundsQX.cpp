/*
 * Builds a car's engine rows, whine rows and modifiers from a script, and keeps one table of
 * fake-RPM numbers that all cars share. LoadSoundSet drops the old rows, lets ReadTopLevel and the
 * Parse methods fill the slots, then multiplies the modifiers into the new faders. This object
 * owns the rows and modifiers, the rows own their faders, and a null slot is an absent row. Rows
 * have to be cleared while the car still exists, since a deleted fader detaches its sound from it.
 */
#include "race/Vehicle/EngineSoundsQX.h"

#include <algorithm>
#include <string>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "race/Vehicle/CarWithSounds.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/VehicleSaveIO.h"

CRTTIGameScript<EngineSoundsQX> EngineSoundsQX::s_RTTI("EngineSoundsQX", EngineSoundsQX::kClassId,
                                                       &EngineSoundsQX::RegisterFields, &GameObject::s_RTTI);
void EngineSoundsQX::RegisterFields() {}
const CRTTIVoidMethod g_EngineSoundsQXReinitializeMethod(&EngineSoundsQX::s_RTTI, "Reinitialize",
                                                         &ScriptMethod<EngineSoundsQX, &EngineSoundsQX::Reinitialize>);

namespace engine_sounds {

enum class ParamKind { kInt, kFloat, kGears };

struct FakeRPMKeyword {
  const char* name;
  ParamKind kind;
};

// An entry's position is its parameter id, so a keyword inserted in the middle shifts the ids
// after it. The names are matched against the script as spelled here; changing a spelling leaves
// that script entry unread.
constexpr FakeRPMKeyword kFakeRPMKeywords[EngineSoundsQX::kFakeRPMParamCount] = {
    {"MaxRPM", ParamKind::kInt},
    {"MinRPM", ParamKind::kInt},
    {"MaxRPMInAir", ParamKind::kInt},
    {"RPMIncreaseBase", ParamKind::kFloat},
    {"RPMDecreaseBase", ParamKind::kFloat},
    {"UnhillMulitiplier", ParamKind::kFloat},
    {"DownhillMultiplier", ParamKind::kFloat},
    {"TurnMultiplier", ParamKind::kFloat},
    {"SoftSurfaceShortMultiplier", ParamKind::kFloat},
    {"SoftSurfaceLongMultiplier", ParamKind::kFloat},
    {"GearMinRPM", ParamKind::kGears},
    {"GearMaxRPM", ParamKind::kGears},
    {"GearMinSpeed", ParamKind::kGears},
    {"GearMaxSpeed", ParamKind::kGears},
    {"GearRPMDiv", ParamKind::kGears},
    {"MinTimeOnGear", ParamKind::kFloat},
    {"StartIncreasedRPMTime", ParamKind::kFloat},
    {"LoadChangeRatio", ParamKind::kFloat},
    {"MinRPMDecreaseAfterLanding", ParamKind::kInt},
};
// GearMinRPM is entry 10 of the keyword table and the five kGears entries are consecutive, so id
// minus 10 picks the row of FakeRPMTable::gears.
constexpr int kFirstGearParam = 10;
constexpr int kGearParamCount = 5;
constexpr int kGears = 4;

// Shared by every car: the first script read with the flag clear sets them.
struct FakeRPMTable {
  float scalars[EngineSoundsQX::kFakeRPMParamCount] = {};
  float gears[kGearParamCount][kGears] = {};
  bool read = false;
};

FakeRPMTable& FakeRPM() {
  static FakeRPMTable table;
  return table;
}

// ApplyEngineModifier finds faders by the names given here. The owner stays null, and the caller
// must set it before AttachSound, which does nothing without one.
XFaderQX* NewEngineFader(const char* name, const qrv::string& path, const ScriptRef& child, float range) {
  auto* fader = new XFaderQX;
  fader->m_sName = name;
  fader->m_sSoundFile = path;
  // No separator is added, so the path must end in a slash, as the default one does.
  fader->m_sSoundFile += child.GetString(1);
  fader->m_fSoundRange = range;
  fader->m_fOutsideWeight = 1.0f;
  fader->m_fInsideWeight = 1.0f;
  return fader;
}

}  // namespace engine_sounds

EngineSoundsQX::~EngineSoundsQX() {
  // Whatever is left goes without touching the car, which may be gone.
  for (XFaderRowQX* row : AllRows()) {
    if (!row) continue;
    // With a null owner the fader's destructor skips DetachSound.
    for (XFaderQX* fader : row->m_Faders) fader->m_pOwner = nullptr;
    delete row;
  }
  for (XFaderModifierQX* modifier : m_EngineModifiers) delete modifier;
  for (XFaderWhineModifierQX* modifier : m_WhineModifiers) delete modifier;
}

std::vector<XFaderRowQX*> EngineSoundsQX::AllRows() const {
  return {m_Rows[0][0], m_Rows[0][1], m_Rows[1][0], m_Rows[1][1],
          m_WhineRows[0], m_WhineRows[1], m_WhineRows[2], m_WhineRows[3]};
}

void EngineSoundsQX::OnDestroy() {
  // Clear stops and detaches sounds on the car, so it runs here and not in the destructor, which
  // then finds only null slots.
  Clear();
  GameObject::OnDestroy();
}

void EngineSoundsQX::SetVolume(float v) {
  m_fMasterVolume = v;
  for (auto& block : m_Rows) {
    for (XFaderRowQX* row : block) {
      if (row) row->SetVolume(v);
    }
  }
}

void EngineSoundsQX::Clear() {
  for (auto& block : m_Rows) {
    for (XFaderRowQX*& row : block) {
      if (row) row->Stop();
      delete row;
      // The loop variable is a reference, so this empties the slot itself; a stale pointer would
      // be deleted again later.
      row = nullptr;
    }
  }
  for (XFaderRowQX*& row : m_WhineRows) {
    delete row;
    row = nullptr;
  }
}

void EngineSoundsQX::Reinitialize() {
  for (XFaderRowQX* row : AllRows()) {
    if (row) row->Reattach();
  }
}

void EngineSoundsQX::SetSoundEffect(int preset) {
  for (XFaderRowQX* row : AllRows()) {
    if (row) row->SetSoundEffect(preset);
  }
}

// ---- the sound-set script ----

void EngineSoundsQX::LoadSoundSet(const char* name, CarWithSounds* owner, bool rereadFakeRPM) {
  Clear();
  // This comes before the walk because ReadTopLevel skips FakeRPMParams while the flag is set.
  // Only the flag is cleared: values that the next script does not name stay as they were.
  if (rereadFakeRPM) engine_sounds::FakeRPM().read = false;
  m_pOwner = owner;
  const std::string setName = name ? name : "";
  m_sSetName = setName.c_str();
  // A set named Sport is read from enginesndSport.scr, and there only from EngineSound blocks
  // whose first argument is also Sport.
  const std::string path = "enginesnd" + setName + ".scr";
  ScriptRef script = LoadScript(path.c_str());
  if (script) {
    for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
      if (keyword.IsKeyword("EngineSound") && keyword.GetString(0) == qrv::string(setName.c_str())) {
        ReadTopLevel(owner, keyword.Child(), false);
      }
    }
    script.Release();
  }
  // The scales are multiplied into the faders in place, so they may be applied only once to fresh
  // rows: 0.5 applied twice gives 0.25. If no script was found, the slots are null and both calls
  // change nothing.
  ApplyEngineModifier(2000.0f);
  ApplyWhineModifier(2000.0f);
}

// Order in the script matters: path and range are copied into a fader when it is made, so Path and
// EngineSoundRange affect only the rows after them. With engineRowsOnly set, the values already in
// the members serve.
void EngineSoundsQX::ReadTopLevel(CarWithSounds* owner, const ScriptRef& first, bool engineRowsOnly) {
  for (ScriptRef child = first; child; child = child.Next()) {
    if (child.IsKeyword("XFaderLoRPM")) {
      ParseRows(owner, 0, child.Child());
    } else if (child.IsKeyword("XFaderHiRPM")) {
      ParseRows(owner, 1, child.Child());
    } else if (engineRowsOnly) {
      continue;
    } else if (child.IsKeyword("EngineSoundRange")) {
      m_fSoundRange = child.GetFloat(0);
    } else if (child.IsKeyword("Path")) {
      m_sPath = child.GetString(0);
    } else if (child.IsKeyword("XFaderWhineLoadLowInside") || child.IsKeyword("XFaderWhineLoadLowOutside")) {
      auto* row = new XFaderRowQX;
      // Argument 0 is the row's volume, 1 and 2 are the middle and end of its fade-out over load.
      // With 0.5 and 0.7 the row is full up to 0.3, half at 0.5 and silent from 0.7. The last 0 is
      // the pitch reference, which rows do not use.
      row->Setup(false, 0.0f, 0.0f, true, child.GetFloat(1), child.GetFloat(2), child.GetFloat(0), 0.0f);
      const bool inside = child.IsKeyword("XFaderWhineLoadLowInside");
      // Slots 0 and 1 are inside at low and high load, 2 and 3 outside at low and high load. A
      // repeated keyword replaces the earlier row.
      XFaderRowQX*& slot = m_WhineRows[inside ? 0 : 2];
      delete slot;
      slot = row;
      ParseWhineFaders(owner, row, child.Child(), inside ? 0.0f : 1.0f, inside ? 1.0f : 0.0f);
    } else if (child.IsKeyword("XFaderWhineLoadHighInside") || child.IsKeyword("XFaderWhineLoadHighOutside")) {
      auto* row = new XFaderRowQX;
      row->Setup(true, child.GetFloat(1), child.GetFloat(2), false, 0.0f, 0.0f, child.GetFloat(0), 0.0f);
      const bool inside = child.IsKeyword("XFaderWhineLoadHighInside");
      XFaderRowQX*& slot = m_WhineRows[inside ? 1 : 3];
      delete slot;
      slot = row;
      ParseWhineFaders(owner, row, child.Child(), inside ? 0.0f : 1.0f, inside ? 1.0f : 0.0f);
    } else if (child.IsKeyword("GearShiftUpInsideSound")) {
      m_sGearUpSound = child.GetString(0);
    } else if (child.IsKeyword("GearShiftDownInsideSound")) {
      m_sGearDownSound = child.GetString(0);
    } else if (child.IsKeyword("IgnitionSound")) {
      m_sIgnitionSound = child.GetString(0);
    } else if (child.IsKeyword("MaxRPM")) {
      m_fMaxRPM = child.GetFloat(0);
    } else if (child.IsKeyword("XFaderEngineModifier")) {
      auto* modifier = new XFaderModifierQX;
      modifier->m_fMinRPM = child.GetFloat(0);
      modifier->m_fMaxRPM = child.GetFloat(1);
      modifier->m_fCenterVolumeScale = child.GetFloat(2);
      modifier->m_fRightVolumeScale = child.GetFloat(3);
      modifier->m_fRPMScale = child.GetFloat(4);
      m_EngineModifiers.push_back(modifier);
    } else if (child.IsKeyword("XFaderWhineModifier")) {
      auto* modifier = new XFaderWhineModifierQX;
      modifier->m_fMinRPM = child.GetFloat(0);
      modifier->m_fMaxRPM = child.GetFloat(1);
      modifier->m_fVolumeScale = child.GetFloat(2);
      m_WhineModifiers.push_back(modifier);
    } else if (child.IsKeyword("FakeRPMParams")) {
      if (!engine_sounds::FakeRPM().read) ParseFakeRPMParams(child.Child());
    }
  }
}

void EngineSoundsQX::ParseRows(CarWithSounds* owner, int block, const ScriptRef& child) {
  if (block < 0 || block > 1) return;
  for (ScriptRef row = child; row; row = row.Next()) {
    const bool low = row.IsKeyword("XFaderLoadLow");
    if (!low && !row.IsKeyword("XFaderLoadHigh")) continue;
    auto* made = new XFaderRowQX;
    if (low) {
      made->Setup(false, 0.0f, 0.0f, true, row.GetFloat(1), row.GetFloat(2), row.GetFloat(0), 0.0f);
    } else {
      made->Setup(true, row.GetFloat(1), row.GetFloat(2), false, 0.0f, 0.0f, row.GetFloat(0), 0.0f);
    }
    // The first index is the RPM block, the second the load: 0 low, 1 high.
    XFaderRowQX*& slot = m_Rows[block][low ? 0 : 1];
    if (slot) slot->Stop();
    delete slot;
    slot = made;
    ParseEngineFaders(owner, made, row.Child());
  }
}

// One script number serves as both limit and middle of a fade, which alone would be a hard step;
// AddFader then moves the middles halfway between neighbours. The entries must therefore stand in
// order of rising RPM.
void EngineSoundsQX::ParseEngineFaders(CarWithSounds* owner, XFaderRowQX* row, const ScriptRef& child) {
  if (!row) return;
  qrv::string path;
  GetPath(path);
  for (ScriptRef entry = child; entry; entry = entry.Next()) {
    XFaderQX* fader = nullptr;
    const float r = entry.GetFloat(0);
    const float v = entry.GetFloat(2);
    const float p4 = entry.GetFloat(3);
    if (entry.IsKeyword("XFaderLeft")) {
      fader = engine_sounds::NewEngineFader("Left", path, entry, m_fSoundRange);
      fader->Setup(false, 0.0f, 0.0f, true, p4, p4, v, r);
    } else if (entry.IsKeyword("XFader0") || entry.IsKeyword("XFader1")) {
      fader = engine_sounds::NewEngineFader(entry.IsKeyword("XFader0") ? "Center0" : "Center1", path, entry,
                                            m_fSoundRange);
      const float e = entry.GetFloat(4);
      fader->Setup(true, p4, p4, true, e, e, v, r);
    } else if (entry.IsKeyword("XFaderRight")) {
      fader = engine_sounds::NewEngineFader("Right", path, entry, m_fSoundRange);
      fader->Setup(true, p4, p4, false, 0.0f, 0.0f, v, r);
    }
    if (!fader) continue;
    fader->m_pOwner = owner;
    row->AddFader(fader);
    // Attaching uses the owner, file and range, so it comes after all three are set.
    fader->AttachSound();
  }
}

void EngineSoundsQX::ParseWhineFaders(CarWithSounds* owner, XFaderRowQX* row, const ScriptRef& child,
                                      float outsideWeight, float insideWeight) {
  if (!row) return;
  for (ScriptRef entry = child; entry; entry = entry.Next()) {
    if (!entry.IsKeyword("XFaderRight")) continue;
    auto* fader = new XFaderQX;
    fader->m_sName = "Whine";
    fader->m_sSoundFile = m_sPath;
    fader->m_sSoundFile += entry.GetString(1);
    fader->m_pOwner = owner;
    // Here the script gives the start and the middle of the fade-in: 2000 and 2500 reach full
    // volume at 3000. With no fade-out the whine stays up at higher RPM.
    fader->Setup(true, entry.GetFloat(3), entry.GetFloat(4), false, 0.0f, 0.0f, entry.GetFloat(2), entry.GetFloat(0));
    fader->m_fSoundRange = m_fSoundRange;
    fader->m_fOutsideWeight = outsideWeight;
    fader->m_fInsideWeight = insideWeight;
    row->AddFader(fader);
  }
}

void EngineSoundsQX::ApplyEngineModifier(float rpm) {
  auto found = std::find_if(m_EngineModifiers.begin(), m_EngineModifiers.end(), [rpm](const XFaderModifierQX* m) {
    // The upper end is excluded, so with ranges 1000 to 2000 and 2000 to 4000 an RPM of 2000 picks
    // the second. If ranges overlap, the one read first wins.
    return m->m_fMinRPM <= rpm && rpm < m->m_fMaxRPM;
  });
  if (found == m_EngineModifiers.end()) return;
  const XFaderModifierQX& m = **found;
  for (auto& block : m_Rows) {
    for (XFaderRowQX* row : block) {
      if (!row) continue;
      for (const char* name : {"Center0", "Center1"}) {
        if (XFaderQX* fader = row->FindFader(name)) {
          fader->SetVolume(fader->GetVolume() * m.m_fCenterVolumeScale);
          // The fade-in of Right below gets the same factor, so a crossing shared by a centre and
          // Right moves as one: a middle of 3000 scaled by 1.1 becomes 3300 on both. Scaling one
          // side alone would break their even sum.
          fader->SetFadeOutMid(fader->GetFadeOutMid() * m.m_fRPMScale);
          fader->SetFadeOutEnd(fader->GetFadeOutEnd() * m.m_fRPMScale);
        }
      }
      if (XFaderQX* fader = row->FindFader("Right")) {
        fader->SetVolume(fader->GetVolume() * m.m_fRightVolumeScale);
        fader->SetFadeInMid(fader->GetFadeInMid() * m.m_fRPMScale);
        fader->SetFadeInStart(fader->GetFadeInStart() * m.m_fRPMScale);
      }
    }
  }
}

void EngineSoundsQX::ApplyWhineModifier(float rpm) {
  auto found = std::find_if(m_WhineModifiers.begin(), m_WhineModifiers.end(),
                            [rpm](const XFaderWhineModifierQX* m) { return m->m_fMinRPM <= rpm && rpm < m->m_fMaxRPM; });
  if (found == m_WhineModifiers.end()) return;
  for (XFaderRowQX* row : m_WhineRows) {
    XFaderQX* fader = row ? row->FindFader("Whine") : nullptr;
    if (fader) fader->SetVolume(fader->GetVolume() * (*found)->m_fVolumeScale);
  }
}

// ---- fake RPM ----

void EngineSoundsQX::ParseFakeRPMParams(const ScriptRef& child) {
  engine_sounds::FakeRPMTable& table = engine_sounds::FakeRPM();
  for (ScriptRef entry = child; entry; entry = entry.Next()) {
    for (int id = 0; id < kFakeRPMParamCount; ++id) {
      const engine_sounds::FakeRPMKeyword& keyword = engine_sounds::kFakeRPMKeywords[id];
      if (!entry.IsKeyword(keyword.name)) continue;
      if (keyword.kind == engine_sounds::ParamKind::kGears) {
        for (int g = 0; g < engine_sounds::kGears; ++g) {
          table.gears[id - engine_sounds::kFirstGearParam][g] = entry.GetFloat(g);
        }
      } else if (keyword.kind == engine_sounds::ParamKind::kInt) {
        table.scalars[id] = static_cast<float>(entry.GetInt(0));
      } else {
        table.scalars[id] = entry.GetFloat(0);
      }
      // The uphill factor only ever slows the climb, the downhill one only speeds the fall.
      if (id == 5) table.scalars[id] = std::min(table.scalars[id], 1.0f);
      // Ids 5 and 6 are positions in kFakeRPMKeywords. The clamps touch only entries that are
      // present; a missing one keeps its former value, 0 in a fresh table.
      if (id == 6) table.scalars[id] = std::max(table.scalars[id], 1.0f);
      break;
    }
  }
  // Set even after an empty block, so the next car's script does not fill the table.
  table.read = true;
}

float EngineSoundsQX::GetFakeRPMParam(int gear, int id) {
  const engine_sounds::FakeRPMTable& table = engine_sounds::FakeRPM();
  if (id < 0 || id >= kFakeRPMParamCount) return 0.0f;
  const int gearParam = id - engine_sounds::kFirstGearParam;
  if (gearParam < 0 || gearParam >= engine_sounds::kGearParamCount) return table.scalars[id];
  // The gear matters only for ids 10 to 14: id 12 with gear 2 reads row 2, column 2. A gear
  // outside 0 to 3 gives 0.
  return gear >= 0 && gear < engine_sounds::kGears ? table.gears[gearParam][gear] : 0.0f;
}

void EngineSoundsQX::ResetFakeRPMParamsForTests() { engine_sounds::FakeRPM() = engine_sounds::FakeRPMTable(); }
