/*
 * Finds an operator's row by class id and builds its node. The rows of the five family tables are
 * gathered and sorted once, on first use, and each lookup is a binary search over them.
 * MakeOperator checks the operands against the row before it calls the row's maker, whose casts
 * rely on that check.
 */
#include "scripting/Expressions/Operators.h"

#include <algorithm>
#include <vector>

#include "scripting/Expressions/OperatorTables.h"

namespace parser {

namespace {

const std::vector<operator_entry>& Registry() {
  static const std::vector<operator_entry> entries = [] {
    std::vector<operator_entry> all;
    for (auto table : {LogicOperators(), ArithmeticOperators(), VectorOperators(), MatrixOperators(),
                       StringOperators()}) {
      all.insert(all.end(), table.begin(), table.end());
    }
    // The lower_bound in Find needs this order.
    std::sort(all.begin(), all.end(),
              [](const operator_entry& l, const operator_entry& r) { return l.class_id < r.class_id; });
    return all;
  }();
  return entries;
}

const operator_entry* Find(uint32_t class_id) {
  const auto& entries = Registry();
  auto it = std::lower_bound(entries.begin(), entries.end(), class_id,
                             [](const operator_entry& e, uint32_t id) { return e.class_id < id; });
  return it != entries.end() && it->class_id == class_id ? &*it : nullptr;
}

}  // namespace

node_exp* MakeOperator(uint32_t class_id, node_exp* a, node_exp* b, node_exp* c) {
  node_exp* const operands[3] = {a, b, c};
  const operator_entry* entry = Find(class_id);
  bool fits = entry != nullptr;
  // Operands past the arity must be null: a second operand given to a one-operand class fails the
  // check, and both are released.
  for (int i = 0; i < 3 && fits; ++i) {
    const bool wanted = entry && i < entry->arity;
    fits = wanted ? operands[i] && operands[i]->result_type() == entry->operand_types[i] : !operands[i];
  }
  if (!fits) {
    for (node_exp* operand : operands)
      if (operand) operand->release();
    return nullptr;
  }
  // From here the maker owns the references and releases them itself when no cell can be had.
  return entry->make(operands);
}

bool IsOperatorClass(uint32_t class_id) { return Find(class_id) != nullptr; }

int OperatorCount() { return static_cast<int>(Registry().size()); }

}  // namespace parser
