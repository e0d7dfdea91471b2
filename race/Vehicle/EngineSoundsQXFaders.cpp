// The cross-fader's building blocks: the envelope, the fader that owns one
// looping sample on the car, the row of faders, and the two modifiers.

#include <cmath>
#include <strings.h>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Vehicle/CarWithSounds.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "race/Vehicle/VehicleSaveIO.h"

CRTTINative<XFaderEvaluatorQX> XFaderEvaluatorQX::s_RTTI("XFaderEvaluatorQX", XFaderEvaluatorQX::kClassId,
                                                         &XFaderEvaluatorQX::RegisterFields, nullptr);
void XFaderEvaluatorQX::RegisterFields() {
  RTTIFields<XFaderEvaluatorQX> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}
CRTTINative<XFaderQX> XFaderQX::s_RTTI("XFaderQX", XFaderQX::kClassId, &NoRTTIFields, &XFaderEvaluatorQX::s_RTTI);
CRTTINative<XFaderRowQX> XFaderRowQX::s_RTTI("XFaderRowQX", XFaderRowQX::kClassId, &NoRTTIFields,
                                             &XFaderEvaluatorQX::s_RTTI);
CRTTINative<XFaderAdvancedPitchQX> XFaderAdvancedPitchQX::s_RTTI("XFaderAdvancedPitchQX",
                                                                 XFaderAdvancedPitchQX::kClassId, &NoRTTIFields,
                                                                 &XFaderQX::s_RTTI);
CRTTINative<XFaderModifierQX> XFaderModifierQX::s_RTTI("XFaderModifierQX", XFaderModifierQX::kClassId,
                                                       &XFaderModifierQX::RegisterFields, nullptr);
void XFaderModifierQX::RegisterFields() {
  RTTIFields<XFaderModifierQX> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}
CRTTINative<XFaderWhineModifierQX> XFaderWhineModifierQX::s_RTTI("XFaderWhineModifierQX",
                                                                 XFaderWhineModifierQX::kClassId,
                                                                 &XFaderWhineModifierQX::RegisterFields, nullptr);
void XFaderWhineModifierQX::RegisterFields() {
  RTTIFields<XFaderWhineModifierQX> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}

namespace xfader {

constexpr float kPi = 3.1415927f;
constexpr int kEngineGroup = SoundGroups::kEngineSfx;

// Reads or writes a chunk of the given id around the caller's fields, the
// base part (when any) first.
template <typename Fields>
void SaveChunk(ISaveFile* file, int id, Fields&& fields) {
  FileChunk chunk(SgCreateChunk(file, id));
  if (!chunk) return;
  vehicle_save::Writer io(chunk);
  fields(chunk, io);
}

template <typename Fields>
void LoadChunk(ISaveFile* file, int id, Fields&& fields) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the object's fields as they were.
  if (chunk.GetID() != id) return;
  vehicle_save::Reader io(chunk);
  fields(chunk, io);
}

bool TimerFrozen(const IGSObject* owner) { return owner && owner->GetLevel() && owner->GetLevel()->IsTimerFreezed(); }

}  // namespace xfader

// ---- envelope ----

void XFaderEvaluatorQX::Setup(bool fadeIn, float a, float b, bool fadeOut, float d, float e, float v, float r) {
  // An absent fade stores equal points, so GetVolumeAt never enters its window, and the flag keeps
  // the stored 0 from being taken as a real limit.
  m_bNoFadeIn = !fadeIn;
  m_fFadeInStart = fadeIn ? a : 0.0f;
  m_fFadeInMid = fadeIn ? b : 0.0f;
  m_bNoFadeOut = !fadeOut;
  m_fFadeOutMid = fadeOut ? d : 0.0f;
  m_fFadeOutEnd = fadeOut ? e : 0.0f;
  m_fVolume = v;
  m_fPitchRPM = r;
}

// The fade-in runs from a to 2b - a and passes half volume at b; the fade-out mirrors it around d.
// With v 1, a 2000 and b 2500 the result is about 0.15 at 2250, 0.5 at 2500 and 1 from 3000. A
// neighbour fading out with d 2500 and e 3000 gives about 0.85 at 2250, so the two add up to 1.
float XFaderEvaluatorQX::GetVolumeAt(float x) {
  const float a = m_fFadeInStart;
  const float b = m_fFadeInMid;
  const float d = m_fFadeOutMid;
  const float e = m_fFadeOutEnd;
  const float v = m_fVolume;
  // The strict comparisons leave the window empty when a equals b, so the division never meets 0.
  // This test comes first: where both windows cover x, the fade-in decides.
  if (a < x && x < 2.0f * b - a) return v * (std::sin((x - b) * xfader::kPi / (2.0f * (b - a))) + 1.0f) / 2.0f;
  if (2.0f * d - e < x && x < e) return v / 2.0f - v / 2.0f * std::sin((x - d) * xfader::kPi / (2.0f * (e - d)));
  // A fade without width becomes a step here, silent at the limit itself. Without the flags, a
  // fader with no fade-out would have e at 0 and be silent at every positive RPM.
  if ((!m_bNoFadeIn && x <= a) || (!m_bNoFadeOut && x >= e)) return 0.0f;
  return v;
}

// A sample with a reference of 2000 RPM gets pitch 1.5 at 3000.
float XFaderEvaluatorQX::GetPitchAt(float x) {
  // A row's reference is 0: rows never give a pitch.
  return m_fPitchRPM == 0.0f ? 0.0f : x / m_fPitchRPM;
}

float XFaderAdvancedPitchQX::GetPitchAt(float x) {
  const float span = m_fPitchEnd - m_fPitchRPM;
  // Equal end and reference would divide by 0, so the pitch then stays at the reference.
  return span == 0.0f ? m_fPitchRPM : m_fPitchRPM + x / span;
}

// Save and load walk one field list, so the two cannot drift apart.
template <class IO>
void XFaderEvaluatorQX::Fields(IO& io) {
  // The order of these calls is the layout in the save; a field moved or inserted makes existing
  // saves read wrongly.
  io.B(m_bNoFadeIn);
  io.F(m_fFadeInStart);
  io.F(m_fFadeInMid);
  io.B(m_bNoFadeOut);
  for (float* f : {&m_fFadeOutMid, &m_fFadeOutEnd, &m_fVolume, &m_fPitchRPM}) io.F(*f);
}

void XFaderEvaluatorQX::Save(ISaveFile* file) {
  xfader::SaveChunk(file, kSaveChunkId, [this](FileChunk&, vehicle_save::Writer& io) {
    Fields(io);
  });
}

void XFaderEvaluatorQX::Load(ISaveFile* file) {
  xfader::LoadChunk(file, kSaveChunkId, [this](FileChunk&, vehicle_save::Reader& io) {
    Fields(io);
  });
}

// ---- fader ----

XFaderQX::~XFaderQX() {
  // A null owner means that the car must not be touched, which is how EngineSoundsQX's destructor
  // uses it. Otherwise the sound leaves the car together with the fader that holds its handle.
  if (m_hSound != 0 && m_pOwner) m_pOwner->DetachSound(m_hSound);
}

int XFaderQX::CreateSound() {
  const EngineSoundsQX* sounds = m_pOwner->GetEngineSounds();
  if (sounds && sounds->m_b2DSound) {
    return SoundPlaySound2D(m_pOwner, m_sSoundFile.c_str(), true, 0.0f, xfader::kEngineGroup, 0);
  }
  m_vSoundPos = m_pOwner->m_vEngineSoundOffset;
  return SoundAttachToObjectLimited(xfader::kEngineGroup, m_pOwner, m_sSoundFile.c_str(), true, 0.0f, m_fSoundRange,
                                    m_vSoundPos);
}

void XFaderQX::AttachSound() {
  if (!m_pOwner) return;
  // The old sound is detached before its handle is overwritten; otherwise it would stay on the
  // car, out of reach of Stop and the destructor.
  if (m_hSound != 0) m_pOwner->DetachSound(m_hSound);
  m_hSound = 0;
  m_vSoundPos = m_pOwner->m_vEngineSoundOffset;
  m_hSound = SoundAttachToObjectLimited(xfader::kEngineGroup, m_pOwner, m_sSoundFile.c_str(), true, 0.0f,
                                        m_fSoundRange, m_vSoundPos);
  // Silent until the first update gives it a volume.
  if (m_hSound != 0) m_pOwner->StopSound(m_hSound, 0.0f);
}

void XFaderQX::Stop() {
  if (m_hSound != 0 && m_pOwner && m_pOwner->SoundIsPlaying(m_hSound)) m_pOwner->StopSound(m_hSound, 0.0f);
}

void XFaderQX::SetSoundEffect(int preset) {
  if (m_hSound == 0 || !m_pOwner) return;
  // Presets do not add up: the old effect is reset first and only preset 0 sets a new one, so
  // another value leaves the sound without one.
  engine::Sound().ResetSoundEffect(m_hSound);
  if (preset == 0) engine::Sound().SetSoundEffect(m_hSound, 80.0f, 36.0f, 3.0f);
}

void XFaderQX::Update(float rpm, float rowVolume) {
  if (!m_pOwner) return;
  const EngineSoundsQX* sounds = m_pOwner->GetEngineSounds();
  // Envelope, master and row volumes multiply: 0.5, 0.8 and 0.5 give 0.2 in the end.
  const float vol = GetVolumeAt(rpm) * (sounds ? sounds->m_fMasterVolume : 1.0f);
  const float pitch = GetPitchAt(rpm) * m_pOwner->GetEngineSoundPitchFactor();
  // Outside its envelope GetVolumeAt returns exactly 0, so the sound is stopped there and does not
  // loop unheard. The handle is kept for a later start.
  if (vol == 0.0f || pitch == 0.0f || rowVolume == 0.0f) {
    if (m_hSound != 0) m_pOwner->StopSound(m_hSound, 0.0f);
    return;
  }
  if (m_hSound == 0) return;
  const float v = vol * rowVolume;
  const bool frozen = xfader::TimerFrozen(m_pOwner);
  // StartSound is reached only when the sound is not playing and the timer runs. If it fails, the
  // old handle is given up and a new sound is created and started.
  if (!m_pOwner->SoundIsPlaying(m_hSound) && !frozen && !m_pOwner->StartSound(m_hSound)) {
    m_hSound = CreateSound();
    m_pOwner->StartSound(m_hSound);
  }
  if (frozen) Stop();
  SoundSetVolume(xfader::kEngineGroup, m_hSound, v);
  SoundSetPitch(xfader::kEngineGroup, m_hSound, pitch);
}

template <class IO>
void XFaderQX::Fields(IO& io) {
  io.S(m_sSoundFile);
  io.I(m_hSound);
  io.S(m_sName);
  for (float* f : {&m_fSoundRange, &m_fOutsideWeight, &m_fInsideWeight}) io.F(*f);
  io.R(m_pOwner);
  io.V(m_vSoundPos);
}

void XFaderQX::Save(ISaveFile* file) {
  xfader::SaveChunk(file, kSaveChunkId, [this](FileChunk& chunk, vehicle_save::Writer& io) {
    // The qualified call writes the base part as a chunk nested in this one. A plain Save call is
    // virtual and would come back here without end.
    XFaderEvaluatorQX::Save(&chunk);
    Fields(io);
  });
}

void XFaderQX::Load(ISaveFile* file) {
  xfader::LoadChunk(file, kSaveChunkId, [this](FileChunk& chunk, vehicle_save::Reader& io) {
    XFaderEvaluatorQX::Load(&chunk);
    Fields(io);
  });
}

void XFaderAdvancedPitchQX::Save(ISaveFile* file) {
  xfader::SaveChunk(file, kSaveChunkId, [this](FileChunk& chunk, vehicle_save::Writer& io) {
    // Chunks nest three deep here: 177 holds 176, which holds 175. Load goes down in the same
    // order.
    XFaderQX::Save(&chunk);
    io.F(m_fPitchEnd);
  });
}

void XFaderAdvancedPitchQX::Load(ISaveFile* file) {
  xfader::LoadChunk(file, kSaveChunkId, [this](FileChunk& chunk, vehicle_save::Reader& io) {
    XFaderQX::Load(&chunk);
    io.F(m_fPitchEnd);
  });
}

// ---- row ----

XFaderRowQX::~XFaderRowQX() {
  for (XFaderQX* fader : m_Faders) delete fader;
}

void XFaderRowQX::AddFader(XFaderQX* fader) {
  if (!fader) return;
  if (!m_Faders.empty()) {
    XFaderQX* last = m_Faders.back();
    // If the last fader ends at 3000 and the new one starts at 2000, both get the middle 2500 and
    // cross between 2000 and 3000. This needs faders added in order of rising RPM.
    const float c = (last->GetFadeOutEnd() + fader->GetFadeInStart()) / 2.0f;
    last->SetFadeOutMid(c);
    fader->SetFadeInMid(c);
  }
  m_Faders.push_back(fader);
}

float XFaderRowQX::Update(float rpm, float load) {
  const float rowVolume = GetVolumeAt(load);
  // Faders are updated even at row volume 0, since that is what makes them stop their sounds.
  for (XFaderQX* fader : m_Faders) fader->Update(rpm, rowVolume);
  return rowVolume;
}

void XFaderRowQX::SetSoundEffect(int preset) {
  for (XFaderQX* fader : m_Faders) fader->SetSoundEffect(preset);
}

void XFaderRowQX::Stop() {
  for (XFaderQX* fader : m_Faders) fader->Stop();
}

void XFaderRowQX::Reattach() {
  for (XFaderQX* fader : m_Faders) fader->AttachSound();
}

XFaderQX* XFaderRowQX::FindFader(const char* name) {
  if (!name) return nullptr;
  for (XFaderQX* fader : m_Faders) {
    // Case is ignored, and the first match wins when several faders share a name.
    if (strcasecmp(fader->m_sName.c_str(), name) == 0) return fader;
  }
  return nullptr;
}

void XFaderRowQX::Save(ISaveFile* file) {
  xfader::SaveChunk(file, kSaveChunkId, [this](FileChunk& chunk, vehicle_save::Writer& io) {
    XFaderEvaluatorQX::Save(&chunk);
    io.N(static_cast<int>(m_Faders.size()));
    for (XFaderQX*& fader : m_Faders) io.R(fader);
  });
}

void XFaderRowQX::Load(ISaveFile* file) {
  xfader::LoadChunk(file, kSaveChunkId, [this](FileChunk& chunk, vehicle_save::Reader& io) {
    XFaderEvaluatorQX::Load(&chunk);
    const int count = SgChunkOf(&chunk)->ReadInt();
    // Every reference takes at least a few bytes: a count the chunk cannot
    // hold is damage, not a row.
    if (count < 0 || count > SgChunkOf(&chunk)->DataRemaining()) return;
    // Reached only with a plausible count, so a damaged one leaves the present faders in place.
    for (XFaderQX* fader : m_Faders) delete fader;
    m_Faders.clear();
    for (int i = 0; i < count && io.Ok(); ++i) {
      XFaderQX* fader = nullptr;
      io.R(fader);
      // Nulls are dropped because the row's other loops use each fader unchecked. AddFader is not
      // used here, as it would recompute the middles and lose the saved ones.
      if (fader) m_Faders.push_back(fader);
    }
  });
}

// ---- modifiers ----

template <class IO>
void XFaderModifierQX::Fields(IO& io) {
  for (float* f : {&m_fMinRPM, &m_fMaxRPM, &m_fCenterVolumeScale, &m_fRightVolumeScale, &m_fRPMScale}) io.F(*f);
}

void XFaderModifierQX::Save(ISaveFile* file) {
  xfader::SaveChunk(file, kSaveChunkId, [this](FileChunk&, vehicle_save::Writer& io) {
    Fields(io);
  });
}

void XFaderModifierQX::Load(ISaveFile* file) {
  // If the id does not match, a new object keeps its defaults: scales of 1 and a range from 0 to
  // 0, which no RPM falls into.
  xfader::LoadChunk(file, kSaveChunkId, [this](FileChunk&, vehicle_save::Reader& io) {
    Fields(io);
  });
}

template <class IO>
void XFaderWhineModifierQX::Fields(IO& io) {
  for (float* f : {&m_fMinRPM, &m_fMaxRPM, &m_fVolumeScale}) io.F(*f);
}

void XFaderWhineModifierQX::Save(ISaveFile* file) {
  // Like the engine modifier, this has no base part, so the chunk holds its floats directly.
  xfader::SaveChunk(file, kSaveChunkId, [this](FileChunk&, vehicle_save::Writer& io) {
    Fields(io);
  });
}

void XFaderWhineModifierQX::Load(ISaveFile* file) {
  xfader::LoadChunk(file, kSaveChunkId, [this](FileChunk&, vehicle_save::Reader& io) {
    Fields(io);
  });
}
