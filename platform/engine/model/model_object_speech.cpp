#include "platform/engine/model/model_object.h"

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
}

void IModelObject::StopSpeech() { speaking_ = false; }
