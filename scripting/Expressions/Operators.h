#pragma once
// Making operator nodes. Every operator class is named by its class id
// (kind, result type, operator code, operand types), so the grammar picks a
// class from the operator it read and the types of its operands.

#include <cstdint>

#include "scripting/Expressions/Node.h"

namespace parser {

enum op_code : uint8_t {
  kOpNeg = 0x00, kOpNot = 0x01, kOpCeil = 0x02, kOpFloor = 0x03, kOpFloat = 0x04, kOpClamp = 0x05,
  kOpAbs = 0x06, kOpSin = 0x07, kOpCos = 0x08, kOpTan = 0x09, kOpLog = 0x0A, kOpLn = 0x0B, kOpExp = 0x0C,
  kOpScaling = 0x0D, kOpTranslation = 0x0E, kOpRotation = 0x0F, kOpTranspose = 0x10, kOpInvert = 0x11,
  kOpLength = 0x12, kOpNormalize = 0x13, kOpAdd = 0x14, kOpSub = 0x15, kOpMul = 0x16, kOpDiv = 0x17,
  kOpMod = 0x18, kOpOr = 0x19, kOpAnd = 0x1A, kOpXor = 0x1B, kOpPow = 0x1C, kOpMin = 0x1D, kOpMax = 0x1E,
  kOpDot = 0x1F, kOpCross = 0x20, kOpOrientation = 0x21, kOpMulp = 0x22, kOpMulv = 0x23, kOpSubstr = 0x23,
  kOpEqual = 0x24, kOpNotEqual = 0x25, kOpLess = 0x26, kOpGreater = 0x27, kOpLEqual = 0x28, kOpGEqual = 0x29,
  kOpDist = 0x2A, kOpDist2 = 0x2B, kOpLowercase = 0x2D, kOpUppercase = 0x2E, kOpInt = 0x2F,
  kOpReplaceX = 0x30, kOpReplaceY = 0x31, kOpReplaceZ = 0x32, kOpReplaceW = 0x33, kOpEmpty = 0x34,
};

// kind: 2 one operand, 3 two, 4 three. A bool operand counts as 0.
constexpr uint32_t OperatorClassId(uint32_t kind, uint8_t result, uint8_t op, uint8_t a1, uint8_t a2 = 0,
                                   uint8_t a3 = 0) {
  return kind << 28 | uint32_t{result} << 24 | uint32_t{op} << 16 | uint32_t{a1} << 12 | uint32_t{a2} << 8 |
         uint32_t{a3} << 4;
}
constexpr uint32_t SelectClassId(uint8_t type) { return 0x90000000u | type; }

struct operator_entry {
  uint32_t class_id;
  uint8_t arity;
  uint8_t operand_types[3];
  node_exp* (*make)(node_exp* const* operands);
};

// Takes over the operands' references. Null (the operands released) when no
// operator has that class id, the operands do not fit it, or no cell could
// be had.
node_exp* MakeOperator(uint32_t class_id, node_exp* a, node_exp* b = nullptr, node_exp* c = nullptr);
// Whether the language has an operator of that class id.
bool IsOperatorClass(uint32_t class_id);
// Every operator of the language, for tests and tools.
int OperatorCount();

}  // namespace parser
