// Clone: a subtree rebuilt class by class through the reflection, each
// element taking its original's engine state, registered fields and field
// stream, so a widget copied from a layout template behaves as the template.
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_field_stream.h"

namespace {

// The fields travel as bytes: the original saves into one stream and the copy loads from a second
// one built on those bytes. When either side is not an IUISerializableObject, nothing is copied
// and nothing reported.
void CopyStream(const IUIElement& from, IUIElement& to) {
  const auto* source = dynamic_cast<const IUISerializableObject*>(&from);
  auto* target = dynamic_cast<IUISerializableObject*>(&to);
  if (!source || !target) return;
  IUIBinaryStream saved;
  source->SaveObjectFields(saved);
  IUIBinaryStream load(saved.GetBytes());
  target->LoadObjectFields(load);
}

}  // namespace

IUIElement* IUIElement::Clone(IUIElement* parent) {
  // Children before their parents, as a layout initialises them.
  std::vector<IUIElement*> made;
  // Build appends an element after its children, so `made` holds the subtree bottom up: a panel
  // with children a and b gives a, b, panel. The first loop below runs it forwards, the second
  // backwards.
  struct Builder {
    std::vector<IUIElement*>& made;
    IUIElement* Build(IUIElement& from, IUIElement* under) {
      // The class comes from the original's runtime record, so a derived widget stays one though
      // reached through a base reference. A child that cannot be created is left out with all
      // below it, while its siblings are still built.
      auto* copy = dynamic_cast<IUIElement*>(engine::ObjectManager().CreateObject(from.GetRTTI(), from.GetName()));
      if (!copy) return nullptr;
      copy->SetLevel(from.GetLevel());
      copy->CopyFields(&from, false);
      copy->CopyUIState(from);
      CopyStream(from, *copy);
      // Attached once its own state is in place, so the parent's OnAttachChild meets a filled
      // copy, though one still without children.
      if (under) copy->AttachToElement(under);
      // Walks a copy of the list, so a change to the original's children meanwhile cannot
      // invalidate the loop.
      for (IUIElement* child : std::vector<IUIElement*>(from.GetChildren())) Build(*child, copy);
      made.push_back(copy);
      return copy;
    }
  } builder{made};
  IUIElement* copy = builder.Build(*this, parent);
  // Waits until the whole tree stands, so an OnInit can already reach siblings and parents.
  for (IUIElement* element : made) element->OnInit();
  // Activated on the original's module as a layout's elements are, parents
  // first: widgets register their frame handlers there.
  for (auto element = made.rbegin(); element != made.rend(); ++element) {
    (*element)->FinishActivationSetup(false);
    (*element)->ActivateOnModule();
  }
  return copy;
}

// Writes these members directly, so no OnShow, OnHide or overridden SetSize runs while copying.
// Parent and children are left to Build.
void IUIElement::CopyUIState(const IUIElement& from) {
  shown_ = from.shown_;
  mouseInput_ = from.mouseInput_;
  kbInput_ = from.kbInput_;
  joyInput_ = from.joyInput_;
  opacity_ = from.opacity_;
  size_ = from.size_;
  pos_ = from.pos_;
  scale_ = from.scale_;
  rotation_ = from.rotation_;
  pivot_ = from.pivot_;
  roundPosition_ = from.roundPosition_;
  flags2_ = from.flags2_;
  for (const SNamedFrame& frame : from.GetNamedFrames()) AddNamedFrame(frame.id, frame.time, frame.stop);
  CopyPropertyKeys(from);
  SetAnimationSpeed(from.GetAnimationSpeed());
  SetCanUpdate(from.CanUpdate());
  SetAllowJumpsFromParents(from.AllowsJumpsFromParents(), false);
}

void IUIElementView::CopyUIState(const IUIElement& from) {
  IUIElement::CopyUIState(from);
  // `from` arrives as the base type so that the overrides match; for an original of another class
  // only the base's part is taken.
  const auto* view = dynamic_cast<const IUIElementView*>(&from);
  if (!view) return;
  alpha_ = view->alpha_;
  colour_ = view->colour_;
  maskSourceId_ = view->maskSourceId_;
  hasMaskPosition_ = view->hasMaskPosition_;
  maskPosition_ = view->maskPosition_;
  spriteMaterial_ = view->spriteMaterial_;
  maskTexture_ = view->maskTexture_;
}

void IUIImage::CopyUIState(const IUIElement& from) {
  IUIElementView::CopyUIState(from);
  const auto* image = dynamic_cast<const IUIImage*>(&from);
  if (!image) return;
  texture_ = image->texture_;
  backgroundAlpha_ = image->backgroundAlpha_;
  shaderConstants_ = image->shaderConstants_;
  maskX_ = image->maskX_, maskY_ = image->maskY_;
  maskScaleX_ = image->maskScaleX_, maskScaleY_ = image->maskScaleY_;
  maskRotation_ = image->maskRotation_;
  backBuffer_ = image->backBuffer_;
}

void IUIText::CopyUIState(const IUIElement& from) {
  IUIElementView::CopyUIState(from);
  const auto* text = dynamic_cast<const IUIText*>(&from);
  if (!text) return;
  shadow_[0] = text->shadow_[0];
  shadow_[1] = text->shadow_[1];
  alignment_ = text->alignment_;
  lineFactor_ = text->lineFactor_;
  textScale_ = text->textScale_;
  fontScale_ = text->fontScale_;
  // Key and shown text are both taken as they stand. Running SetText again would lose a text given
  // through SetTextExplicit, which leaves no key.
  text_ = text->text_;
  // This shown_ is the text's own wide string and hides the element's visibility flag of the same
  // name, which the base call has copied; colour_ below likewise hides the view's.
  shown_ = text->shown_;
  font_ = text->font_;
  colour_ = text->colour_;
  outline_ = text->outline_;
  outlineSize_ = text->outlineSize_;
  outlineColour_ = text->outlineColour_;
  lineSpacingAdjust_ = text->lineSpacingAdjust_;
  scaleToResolution_ = text->scaleToResolution_;
  italic_ = text->italic_;
  italicSlope_ = text->italicSlope_;
  multiline_ = text->multiline_;
  useMask_ = text->useMask_;
}

void IUIElementControl::CopyUIState(const IUIElement& from) {
  IUIElement::CopyUIState(from);
  const auto* control = dynamic_cast<const IUIElementControl*>(&from);
  if (!control) return;
  // Set without going through SetEnable or Select, so the copy starts disabled or selected with no
  // handler called.
  disabled_ = control->disabled_;
  canFocus_ = control->canFocus_;
  selected_ = control->selected_;
  unfocusedInput_ = control->unfocusedInput_;
  mouseOutside_ = control->mouseOutside_;
  controlFlags_ = control->controlFlags_;
  pressKeyCleared_ = control->pressKeyCleared_;
  aPressDefault_ = control->aPressDefault_;
  padPressKey_ = control->padPressKey_;
  links_ = control->links_;
  connections_ = control->connections_;
}

void IUIHtml::CopyUIState(const IUIElement& from) {
  IUIElementView::CopyUIState(from);
  if (const auto* html = dynamic_cast<const IUIHtml*>(&from)) {
    source_ = html->source_;
    parsed_ = html->parsed_;
    border_ = html->border_;
    cells_ = html->cells_;
    nextCellId_ = html->nextCellId_;
  }
}
