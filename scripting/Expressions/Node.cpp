/*
 * Holds the shared machinery of expression nodes: pool allocation, folding to constants and
 * writing to a class writer. Folding evaluates an expression into a fresh value node and trades
 * the old reference for it. Writing nests blocks, with a value's block enclosing the expression
 * part and that one the node part, so each level closes its own block after the inner one. The cw
 * functions at the end turn values into bytes in a fixed order, whatever the host's own.
 */
#include "scripting/Expressions/Node.h"

#include <cstring>

#include "scripting/Expressions/ClassWrite.h"

namespace parser {

const char* TypeName(uint8_t code) {
  static const char* const kNames[] = {"bool", "int", "float", "vec3", "vec4", "mtx44", "string"};
  // The names stand in the order of value_type, so code 2 gives "float"; kAnyType and anything
  // above it give "any".
  return code < 7 ? kNames[code] : "any";
}

void* node::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // A null from this non-throwing operator makes the new expression yield null without running the
  // constructor, which is how make reports failure.
  if (size > node_pool::kObjectArea) return nullptr;
  return node_pool::instance().take();
}

void node::operator delete(void* object) noexcept { node_pool::give_back(object); }

// Runs if a constructor throws inside the nothrow new expression, so the cell still goes back to
// the pool.
void node::operator delete(void* object, const std::nothrow_t&) noexcept { node_pool::give_back(object); }

void node::write_node_part(IClassWriter* writer) const {
  const int handle = cw::Begin(writer, 0, sizeof(node), true);
  // The count is the writer's business, not the image's: every node reads back alive once.
  cw::Int32(writer, 1);
  cw::Close(writer, handle);
}

void node::write(IClassWriter* writer) const {
  if (writer) write_node_part(writer);
}

template <class T>
void node_expr<T>::write_expr_part(IClassWriter* writer) const {
  const int handle = cw::Begin(writer, 0, sizeof(node_expr<T>), false);
  write_node_part(writer);
  cw::Word(writer, flags);
  cw::Close(writer, handle);
}

template <class T>
void node_expr<T>::write(IClassWriter* writer) const {
  if (writer) write_expr_part(writer);
}

template <class T>
node_expr<T>* node_expr<T>::fold(bool flag) {
  if (!is_constant(flag)) return this;
  // A successful to_value drops this node's reference and may delete it, so callers must go on
  // with the returned pointer. On failure nothing was released, and the node itself is still valid
  // to return.
  node_val<T>* value = to_value(true, nullptr);
  return value ? value : this;
}

template <class T>
bool node_expr<T>::is_constant(bool) {
  // By default an expression isn't constant, so fold leaves it alone unless a derived class
  // answers otherwise.
  return false;
}

template <class T>
node_val<T>* node_expr<T>::to_value(bool release, eval_context* context) {
  node_val<T>* value = make<node_val<T>>();
  if (!value) return nullptr;
  evaluate(&value->value, context);
  // The release comes last because evaluate still needs this node. When no cell could be had, the
  // function has already returned with the reference intact.
  if (release) this->release();
  return value;
}

template <class T>
void node_val<T>::write(IClassWriter* writer) const {
  if (!writer) return;
  // The id carries the type code in its top byte: a float, code 2, gives 0x02000000.
  const int handle = cw::Begin(writer, class_id(), sizeof(node_val<T>), false);
  this->write_expr_part(writer);
  cw::Value(writer, value);
  cw::Close(writer, handle);
}

// The template bodies above are visible in this source alone, so a new value type needs its lines
// here and in the header's extern list.
template class node_expr<bool>;
template class node_expr<int32_t>;
template class node_expr<float>;
template class node_expr<vec3>;
template class node_expr<vec4>;
template class node_expr<mtx44>;
template class node_expr<string>;
template class node_val<bool>;
template class node_val<int32_t>;
template class node_val<float>;
template class node_val<vec3>;
template class node_val<vec4>;
template class node_val<mtx44>;
template class node_val<string>;

// ---- class-writer values ------------------------------------------------------

namespace cw {
namespace {
void Put(IClassWriter* w, uint32_t type, const void* data, std::size_t length) {
  w->WriteBlock(type, data, static_cast<uint32_t>(length));
}
void PutU32(IClassWriter* w, uint32_t type, uint32_t v) {
  // Lowest byte first by shifting: 0x01020304 is written as 04 03 02 01 on any host.
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  Put(w, type, bytes, sizeof(bytes));
}
uint32_t FloatBits(float f) {
  uint32_t bits = 0;
  // Copying the bytes gives the float's bit pattern without breaking the aliasing rules.
  std::memcpy(&bits, &f, sizeof(bits));
  return bits;
}
void PutFloats(IClassWriter* w, uint32_t type, const float* f, int n) {
  // Room for 16 floats, a whole mtx44; n must not exceed that.
  uint8_t bytes[64];
  for (int i = 0; i < n; ++i) {
    const uint32_t bits = FloatBits(f[i]);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
  }
  Put(w, type, bytes, static_cast<std::size_t>(4 * n));
}
}  // namespace

void Int32(IClassWriter* w, int32_t v) { PutU32(w, kInt32, static_cast<uint32_t>(v)); }
void Word(IClassWriter* w, uint32_t v) { PutU32(w, kWord, v); }
void Byte(IClassWriter* w, uint8_t v) { Put(w, kByte, &v, 1); }
void Ref(IClassWriter* w, const void* object) { PutU32(w, kRef, w->GetObjectRef(object)); }
// The length counts the closing zero, so "ab" takes 3 bytes; a null text writes a block of length
// 0.
void Memory(IClassWriter* w, const char* text) { Put(w, kMemory, text, text ? std::strlen(text) + 1 : 0); }
void Value(IClassWriter* w, bool v) {
  const uint8_t byte = v ? 1 : 0;
  Put(w, kBoolean, &byte, 1);
}
void Value(IClassWriter* w, int32_t v) { Int32(w, v); }
void Value(IClassWriter* w, float v) { PutFloats(w, kFloat, &v, 1); }
void Value(IClassWriter* w, const vec3& v) {
  const float f[3] = {v.x, v.y, v.z};
  PutFloats(w, kVector3, f, 3);
}
void Value(IClassWriter* w, const vec4& v) {
  const float f[4] = {v.x, v.y, v.z, v.w};
  PutFloats(w, kVector4, f, 4);
}
void Value(IClassWriter* w, const mtx44& v) { PutFloats(w, kMatrix, v.m, 16); }
// Unlike Memory, this writes the text without its closing zero: "ab" takes 2 bytes.
void Value(IClassWriter* w, const string& v) { Put(w, kText, v.c_str(), v.length()); }
}  // namespace cw

}  // namespace parser
