#pragma once
// The operator families' tables, one row per operator class.

#include <span>

#include "scripting/Expressions/Operators.h"

namespace parser {

std::span<const operator_entry> LogicOperators();
std::span<const operator_entry> ArithmeticOperators();
std::span<const operator_entry> VectorOperators();
std::span<const operator_entry> MatrixOperators();
std::span<const operator_entry> StringOperators();

// "clamp" of a float, shared by the float and vector forms: [0, 1], NaN kept.
float ClampToUnit(float f);

}  // namespace parser
