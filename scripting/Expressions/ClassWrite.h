#pragma once
// The language's writes through the engine's class writer: typed data blocks,
// object references, and each referenced object written once.

#include <cstddef>
#include <cstdint>

#include "platform/engine/core/class_writer.h"
#include "scripting/Expressions/Node.h"

namespace parser::cw {

// Data-block types of the values the language writes.
enum block : uint32_t {
  kRef = 1,
  kInt32 = 2,
  kWord = 3,
  kByte = 4,
  kBoolean = 5,
  kFloat = 6,
  kVector3 = 7,
  kVector4 = 8,
  kMatrix = 9,
  kText = 10,
  // An owned memory block (a name or extern text).
  kMemory = 0xA0000000u,
};

// Mode 1 throughout; root is 1 only for the node and variable parts.
inline int Begin(IClassWriter* w, uint32_t class_id, std::size_t size, bool root) {
  return w->BeginClassBlock(class_id, static_cast<uint32_t>(size), root ? 1u : 0u, 1u);
}
inline void Close(IClassWriter* w, int handle) { w->CloseClassBlock(handle); }

void Int32(IClassWriter* w, int32_t v);
void Word(IClassWriter* w, uint32_t v);
void Byte(IClassWriter* w, uint8_t v);
void Ref(IClassWriter* w, const void* object);
void Memory(IClassWriter* w, const char* text);
void Value(IClassWriter* w, bool v);
void Value(IClassWriter* w, int32_t v);
void Value(IClassWriter* w, float v);
void Value(IClassWriter* w, const vec3& v);
void Value(IClassWriter* w, const vec4& v);
void Value(IClassWriter* w, const mtx44& v);
void Value(IClassWriter* w, const string& v);

// Writes a referenced node when the writer has not had it yet.
inline void Child(IClassWriter* w, const node* n) {
  if (!n || !w->IsObjectPending(n)) return;
  n->write(w);
  w->SetObjectWritten(n);
}

// An operator's block: its class, its expression part, then each operand by
// reference and, the first time the writer meets it, whole.
template <class ExprPart, class... Nodes>
void WithOperands(IClassWriter* w, uint32_t class_id, std::size_t size, ExprPart&& expr_part,
                  const Nodes*... operands) {
  if (!w) return;
  const int handle = Begin(w, class_id, size, false);
  expr_part();
  (Ref(w, operands), ...);
  (Child(w, operands), ...);
  Close(w, handle);
}

}  // namespace parser::cw
