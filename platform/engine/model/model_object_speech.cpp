#include "platform/engine/model/model_object.h"

#include <map>

#include "platform/engine/media/sound_layer.h"

namespace {
// The sound each speaking model started, so that stopping the speech ends it.
std::map<const IModelObject*, int>& SpeechHandles() {
  static std::map<const IModelObject*, int> handles;
  return handles;
}
}  // namespace

void IModelObject::LoadSpeechData(const char* speechFile) {
  if (speechFile && *speechFile) speechData_.insert(speechFile);
}

void IModelObject::RemoveSpeechData(const char* speechFile) {
  if (speechFile) speechData_.erase(speechFile);
}

bool IModelObject::HasSpeechData(const char* speechFile) const {
  return speechFile && speechData_.count(speechFile) != 0;
}

void IModelObject::PlaySpeech(const SSpeechParams& params) {
  lastSpeech_ = params;
  speaking_ = true;
  ++speechCount_;
  // The voice is heard where the model is: the sound layer keeps it with
  // the rest of what was played.
  if (params.speechFile.empty()) return;
  engine::sound::Start start;
  start.kind = engine::sound::StartKind::kWaveAttached;
  start.name = params.speechFile;
  start.volume = params.volume;
  start.range = params.fadeStartDistance;
  SpeechHandles()[this] = engine::Sound().Play(start);
}

void IModelObject::StopSpeech() {
  speaking_ = false;
  const auto found = SpeechHandles().find(this);
  if (found == SpeechHandles().end()) return;
  engine::Sound().Stop(found->second, 0.0f);
  SpeechHandles().erase(found);
}
