#include "games/RoriRUR/Game/Props/ModelAnimChannel.h"

#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"

void ModelAnimChannel::Init(IModelObject* model, int32_t block) {
  *this = ModelAnimChannel{};
  m_Model = model;
  m_AnimBlock = block < 0 ? -1 : block;
  if (!model) return;
  // A model animated in parts is no static model any more: the engine poses
  // it every frame.
  if (auto* control = dynamic_cast<IControlObject*>(model)) {
    control->SetFlag(kAnimatedControlFlag);
    control->ClearFlag(kStaticControlFlag);
  }
  if (m_AnimBlock >= 0) model->SetAnimBlock(m_AnimBlock, true);
}
