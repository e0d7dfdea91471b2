#pragma once
// Objects that order themselves: sorted lists compare their items through it.

class IComparable {
 public:
  virtual ~IComparable() = default;
  // Below 0 when this object comes before `other`, 0 when equal, above 0 after.
  virtual int Compare(const IComparable* other) const = 0;
};
