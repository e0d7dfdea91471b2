/*
 * Checks the container templates and two small record types: contents, order, capacity and the
 * order in which elements are destroyed. QrvTracked logs destructions, and QrvTestLcg supplies
 * repeatable keys for the larger runs. The tree map is compared with a std::map that receives the
 * same changes, and its nodes are walked to check the red-black rules. The hash map is checked for
 * keeping the nodes of a bucket together in iteration order. Several tests continue from the state
 * left by earlier steps, so their statements cannot be reordered freely.
 */
#include "foundation/qrv_hash_map.h"
#include "foundation/qrv_list.h"
#include "foundation/qrv_map.h"
#include "foundation/qrv_records.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

// Records the order in which values die; moved-from husks stay silent.
struct QrvTracked {
  int id = 0;
  // A null log marks a value that dies silently, such as one that has been moved from.
  std::vector<int>* deaths = nullptr;
  QrvTracked(int i, std::vector<int>* log) : id(i), deaths(log) {}
  QrvTracked(const QrvTracked&) = default;
  QrvTracked(QrvTracked&& other) noexcept : id(other.id), deaths(other.deaths) { other.deaths = nullptr; }
  // A copy keeps the log, so the copy and its source would both record the same id when they die.
  QrvTracked& operator=(const QrvTracked&) = default;
  // The value being overwritten is not logged, because only the destructor writes to the log. A
  // container that shifts elements by move assignment therefore hides the death of the one it
  // overwrites.
  QrvTracked& operator=(QrvTracked&& other) noexcept {
    id = other.id;
    deaths = other.deaths;
    other.deaths = nullptr;
    return *this;
  }
  ~QrvTracked() {
    if (deaths != nullptr) deaths->push_back(id);
  }
};

// A small deterministic stream, so the tree sees the same shuffles every run.
struct QrvTestLcg {
  uint32_t state;
  // Returns a value from 0 to n - 1, and n must not be zero. The lowest 8 bits are dropped because
  // they repeat with short periods in a generator modulo a power of two. The result stays below
  // 2^24 however large n is.
  uint32_t Next(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
};

// A full array grows to capacity + capacity / 4 + 32: from 0 to 32, from 32 to 32 + 8 + 32 = 72,
// and from 72 to 72 + 18 + 32 = 122.
TEST(QrvVector, GrowsByAQuarterPlusThirtyTwo) {
  qrv::vector<int> v;
  const struct {
    int pushes;
    uint32_t capacity;
  } steps[] = {{1, 32}, {32, 32}, {33, 72}, {72, 72}, {73, 122}};
  // The count carries over from one step to the next, so each step pushes just the missing
  // elements, and the values equal their indices.
  int pushed = 0;
  for (const auto& step : steps) {
    while (pushed < step.pushes) v.push_back(pushed++);
    EXPECT_EQ(v.capacity(), step.capacity) << "after " << step.pushes;
  }
  for (int i = 0; i < pushed; ++i) ASSERT_EQ(v[static_cast<uint32_t>(i)], i);
  // The requested size wins when the growth rule gives less, here 32 against 500. When the rule
  // would overflow 32 bits, as it does from 0xF0000000, the capacity stops at the largest value
  // instead of wrapping to a small one.
  EXPECT_EQ(qrv::grow_capacity(0, 500), 500u);
  EXPECT_EQ(qrv::grow_capacity(0xF0000000u, 0xF0000001u), 0xFFFFFFFFu);
}

TEST(QrvVector, StringsSurviveGrowthIncludingAPushOfTheirOwnElement) {
  qrv::vector<qrv::string> v;
  v.push_back(qrv::string("first"));
  // This fills the array to exactly 32, so that the next push has to grow it.
  for (int i = 1; i < 32; ++i) v.push_back(qrv::string("x"));
  ASSERT_EQ(v.capacity(), 32u);
  v.push_back(v[0]);  // this push reallocates the array the value lives in
  EXPECT_EQ(v.capacity(), 72u);
  EXPECT_STREQ(v[0].c_str(), "first");
  EXPECT_STREQ(v[32].c_str(), "first");

  qrv::vector<qrv::string> copy(v);
  // A copy allocates just enough for its 33 elements and does not take over the capacity of 72.
  EXPECT_EQ(copy.capacity(), 33u);
  EXPECT_STREQ(copy[32].c_str(), "first");
  int visited = 0;
  for (const qrv::string& s : copy) visited += s.empty() ? 0 : 1;
  EXPECT_EQ(visited, 33);
}

TEST(QrvVector, RemoveAtClosesTheGapAndKeepsCapacity) {
  qrv::vector<int> ints;
  for (int i = 0; i < 5; ++i) ints.push_back(i);
  // The values go from 0,1,2,3,4 to 0,2,3,4 and then to 0,2,3, so the third call finds index 3
  // equal to the size.
  ints.remove_at(1);
  ints.remove_at(3);
  ints.remove_at(3);  // past the end now: nothing happens
  ASSERT_EQ(ints.size(), 3u);
  EXPECT_EQ(ints[0], 0);
  EXPECT_EQ(ints[1], 2);
  EXPECT_EQ(ints[2], 3);
  EXPECT_EQ(ints.capacity(), 32u);

  std::vector<int> deaths;
  qrv::vector<QrvTracked> tracked;
  for (int i = 0; i < 4; ++i) tracked.push_back(QrvTracked(i, &deaths));
  tracked.remove_at(1);
  // Element 1 has to be destroyed itself, exactly once. The elements that slide down are moved, so
  // their emptied sources add nothing to the log.
  EXPECT_EQ(deaths, std::vector<int>{1});
  ASSERT_EQ(tracked.size(), 3u);
  EXPECT_EQ(tracked[1].id, 2);
  EXPECT_EQ(tracked[2].id, 3);
}

TEST(QrvVector, ClearDestroysBackToFrontAndReallocateTrims) {
  std::vector<int> deaths;
  qrv::vector<QrvTracked> v;
  for (int i = 0; i < 5; ++i) v.push_back(QrvTracked(i, &deaths));
  // Reallocating below the size destroys the surplus from the back, 4 and then 3, and leaves the
  // capacity at exactly 3.
  v.reallocate(3);
  EXPECT_EQ(deaths, (std::vector<int>{4, 3}));
  EXPECT_EQ(v.capacity(), 3u);
  EXPECT_EQ(v.size(), 3u);
  deaths.clear();
  v.clear();
  EXPECT_EQ(deaths, (std::vector<int>{2, 1, 0}));
  // clear destroys the elements but keeps the storage for reuse, while destroy also gives up the
  // storage.
  EXPECT_EQ(v.capacity(), 3u);
  v.destroy();
  EXPECT_EQ(v.capacity(), 0u);
  EXPECT_EQ(v.data(), nullptr);
}

std::vector<int> QrvListValues(const qrv::list<int>& l) {
  std::vector<int> out;
  for (int v : l) out.push_back(v);
  return out;
}

// An index equal to the size gives end(). Nothing checks for larger ones, so the caller has to
// stay within the list.
qrv::list<int>::iterator QrvListAt(qrv::list<int>& l, int index) {
  auto it = l.begin();
  while (index-- > 0) ++it;
  return it;
}

TEST(QrvList, SpliceMovesRunsBetweenAndWithinLists) {
  qrv::list<int> a;
  qrv::list<int> b;
  for (int i = 1; i <= 5; ++i) a.push_back(i);
  for (int i = 10; i <= 12; ++i) b.push_back(i);

  // The range is half open: positions 1 and 2 move, and the node at position 3 stays in a. Both
  // sizes have to follow the move.
  b.splice(QrvListAt(b, 1), a, QrvListAt(a, 1), QrvListAt(a, 3));  // 2,3 before 11
  EXPECT_EQ(QrvListValues(a), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(QrvListValues(b), (std::vector<int>{10, 2, 3, 11, 12}));
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(b.size(), 5u);

  b.splice(b.end(), a, a.begin(), a.end());  // all of a to the end
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.begin(), a.end());
  EXPECT_EQ(QrvListValues(b), (std::vector<int>{10, 2, 3, 11, 12, 1, 4, 5}));

  // Source and target are the same list here, so the size has to stay 8 while the order changes.
  b.splice(b.begin(), b, QrvListAt(b, 6), b.end());  // the tail to the front
  EXPECT_EQ(QrvListValues(b), (std::vector<int>{4, 5, 10, 2, 3, 11, 12, 1}));
  EXPECT_EQ(b.size(), 8u);
  a.push_back(7);  // a still links correctly after being emptied
  EXPECT_EQ(QrvListValues(a), std::vector<int>{7});
}

TEST(QrvVector, RemoveByFirstMemberTakesTheFirstMatchAndKeepsTheOrder) {
  // The search compares the first member of each pointed-to record, so owner has to stay in front
  // of tag.
  struct Record {
    const void* owner;
    int tag;
  };
  int ownerA = 0;
  int ownerB = 0;
  Record r0{&ownerA, 0}, r1{&ownerB, 1}, r2{&ownerA, 2}, r3{&ownerB, 3};
  qrv::vector<Record*> records;
  for (Record* r : {&r0, &r1, &r2, &r3}) records.push_back(r);
  // r1 and r3 have the same owner. The first match is returned and leaves the vector, while r3
  // moves up one place.
  EXPECT_EQ(records.remove_by_first_member(static_cast<const void*>(&ownerB)), &r1);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], &r0);
  EXPECT_EQ(records[1], &r2);
  EXPECT_EQ(records[2], &r3);
  int nobody = 0;
  EXPECT_EQ(records.remove_by_first_member(static_cast<const void*>(&nobody)), nullptr);
  EXPECT_EQ(records.size(), 3u);
}

TEST(QrvList, PopFrontTakesTheHeadAndLeavesAUsableList) {
  qrv::list<int> l;
  for (int i = 1; i <= 3; ++i) l.push_back(i);
  EXPECT_EQ(l.front(), 1);
  l.pop_front();
  EXPECT_EQ(QrvListValues(l), (std::vector<int>{2, 3}));
  // Removing the last two nodes brings the list back to empty. The push below then checks that the
  // end links were reset as well.
  l.pop_front();
  l.pop_front();
  EXPECT_TRUE(l.empty());
  EXPECT_EQ(l.begin(), l.end());
  l.push_back(9);
  EXPECT_EQ(QrvListValues(l), std::vector<int>{9});
}

TEST(QrvList, ClearFreesFromTheLastNode) {
  std::vector<int> deaths;
  qrv::list<QrvTracked> l;
  for (int i = 0; i < 3; ++i) l.push_back(QrvTracked(i, &deaths));
  l.clear();
  // The nodes go from back to front, the same order as in the vector's clear.
  EXPECT_EQ(deaths, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(l.size(), 0u);
}

using QrvIntMap = qrv::map<int, int>;

// Checks colours, parent links and ordering; returns the black height.
int QrvCheckRedBlack(const QrvIntMap::node* n, const QrvIntMap::node* parent, int& visited) {
  // An empty subtree counts as one black level, so a node with a single child is still compared
  // correctly.
  if (n == nullptr) return 1;
  ++visited;
  EXPECT_EQ(n->parent, parent);
  const auto* left = static_cast<const QrvIntMap::node*>(n->left);
  const auto* right = static_cast<const QrvIntMap::node*>(n->right);
  // A red node may not have a red child. Together with equal black heights this keeps the longest
  // path at no more than about twice the shortest.
  if (n->red) {
    EXPECT_FALSE(left != nullptr && left->red) << "red node " << n->key << " with a red child";
    EXPECT_FALSE(right != nullptr && right->red) << "red node " << n->key << " with a red child";
  }
  // This compares direct children only. The ordering of the tree as a whole is covered by the
  // in-order walk in QrvExpectValidTree.
  if (left != nullptr) {
    EXPECT_LT(left->key, n->key);
  }
  if (right != nullptr) {
    EXPECT_LT(n->key, right->key);
  }
  int lh = QrvCheckRedBlack(left, n, visited);
  int rh = QrvCheckRedBlack(right, n, visited);
  EXPECT_EQ(lh, rh) << "black heights differ under " << n->key;
  // Red nodes add nothing to the height, so both sides of every node have to contain the same
  // number of black ones.
  return lh + (n->red ? 0 : 1);
}

void QrvExpectValidTree(const QrvIntMap& m, const std::map<int, int>& reference) {
  // Stopping here on a size mismatch avoids a flood of follow-up failures from the walk.
  ASSERT_EQ(m.size(), reference.size());
  if (m.root() != nullptr) {
    EXPECT_FALSE(m.root()->red);
  }
  int visited = 0;
  QrvCheckRedBlack(m.root(), nullptr, visited);
  // The recursion follows the child links. Reaching as many nodes as the reference holds shows
  // that none was lost or linked twice.
  EXPECT_EQ(static_cast<size_t>(visited), reference.size());
  auto expected = reference.begin();
  for (const QrvIntMap::node& n : m) {
    // This has to end the walk, since the next line would otherwise dereference the end iterator.
    ASSERT_NE(expected, reference.end());
    EXPECT_EQ(n.key, expected->first);
    EXPECT_EQ(n.value, expected->second);
    ++expected;
  }
}

TEST(QrvMap, StaysRedBlackThroughManyInsertsAndErases) {
  QrvIntMap m;
  std::map<int, int> reference;
  QrvTestLcg lcg{12345};
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 600; ++i) {
      // Keys come from just 1000 values, so many inserts hit an existing key and have to overwrite
      // its value without adding a node.
      int key = static_cast<int>(lcg.Next(1000));
      m[key] = key * 3;
      reference[key] = key * 3;
    }
    QrvExpectValidTree(m, reference);
    for (int i = 0; i < 500; ++i) {
      int key = static_cast<int>(lcg.Next(1000));
      auto it = m.find(key);
      ASSERT_EQ(it != m.end(), reference.count(key) == 1) << key;
      if (it == m.end()) continue;
      // Erasing ends the life of it, so the returned iterator is the way to go on. It has to name
      // the next larger key, which the reference finds with upper_bound before its own erase.
      auto next = m.erase(it);
      auto ref_next = reference.upper_bound(key);
      reference.erase(key);
      // Keys are never negative, so -1 can stand for the end in both maps.
      EXPECT_EQ(next == m.end() ? -1 : next->key, ref_next == reference.end() ? -1 : ref_next->first);
    }
    QrvExpectValidTree(m, reference);
  }
  for (auto it = m.begin(); it != m.end();) it = m.erase(it);
  EXPECT_EQ(m.size(), 0u);
  EXPECT_EQ(m.root(), nullptr);
}

// Sorted input would turn a tree without rebalancing into a list of 1024 nodes. Running it in both
// directions exercises the rebalancing on the right and on the left side.
TEST(QrvMap, SortedAndReversedInsertsStayBalanced) {
  for (bool reversed : {false, true}) {
    QrvIntMap m;
    std::map<int, int> reference;
    for (int i = 0; i < 1024; ++i) {
      int key = reversed ? 1023 - i : i;
      m[key] = i;
      reference[key] = i;
    }
    QrvExpectValidTree(m, reference);
  }
}

TEST(QrvMap, FindLowerBoundAndFindOrInsert) {
  qrv::map<int, int*> m;
  int payload = 7;
  m[10] = &payload;
  m[20] = nullptr;
  EXPECT_EQ(m[30], nullptr);  // new values are zero
  EXPECT_EQ(m.size(), 3u);
  EXPECT_EQ(m[10], &payload);
  EXPECT_EQ(m.size(), 3u);

  // lower_bound gives the first key that is not smaller: 15 leads to 20, 20 to itself, and 31 lies
  // past the largest key, 30.
  EXPECT_EQ(m.lower_bound(15)->key, 20);
  EXPECT_EQ(m.lower_bound(20)->key, 20);
  EXPECT_EQ(m.lower_bound(31), m.end());
  EXPECT_EQ(m.find(15), m.end());
  EXPECT_EQ(m.find(30)->key, 30);
  m.clear();
  EXPECT_EQ(m.begin(), m.end());
  EXPECT_EQ(m.find(10), m.end());
}

TEST(QrvMap, StringKeysFollowTextOrder) {
  qrv::map<qrv::string, int> m;
  // A new value starts at zero, so += 1 counts the occurrences of each key, and "pear" reaches 2
  // below.
  for (const char* key : {"pear", "Apple", "apple", "\xE9t\xE9", "", "pea"}) m[qrv::string(key)] += 1;
  m[qrv::string("pear")] += 1;
  std::vector<std::string> order;
  for (const auto& n : m) order.emplace_back(n.key.c_str());
  // The bytes compare as unsigned, so \xE9 sorts after the ASCII letters; as a signed char it
  // would come before them. Upper case sorts before lower case, and a prefix before the longer
  // word.
  EXPECT_EQ(order, (std::vector<std::string>{"", "Apple", "apple", "pea", "pear", "\xE9t\xE9"}));
  EXPECT_EQ(m.find(qrv::string("pear"))->value, 2);
  EXPECT_EQ(m.size(), 6u);
}

TEST(QrvHashMap, BucketFunctions) {
  EXPECT_EQ(qrv::string_hash("abc"), 0xC6110C01u);
  // The bucket is the low byte of the hash, so 0xC6110C01 goes to bucket 1.
  EXPECT_EQ(qrv::hash_bucket(qrv::string("abc")), 1u);
  EXPECT_EQ(qrv::string_hash(""), 0x100001u);
  // A byte >= 0x80 is sign-extended before the XOR.
  EXPECT_EQ(qrv::string_hash("\xE9" "a"), 0xBBEFF8A9u);
  EXPECT_EQ(qrv::hash_bucket(qrv::string("\xE9" "a")), 0xA9u);
  // These results match the sum of the key's four bytes cut to 8 bits: 0x12 + 0x34 + 0x56 + 0x78 =
  // 0x114, which leaves 0x14 = 20, and 4 * 0xFF = 0x3FC, which leaves 0xFC.
  EXPECT_EQ(qrv::hash_bucket(0x12345678u), 20u);
  EXPECT_EQ(qrv::hash_bucket(-1), 0xFCu);
}

TEST(QrvHashMap, FindOrInsertKeepsExistingValues) {
  qrv::hash_map<qrv::string, int> m;
  m[qrv::string("abc")] = 5;
  int& again = m[qrv::string("abc")];
  EXPECT_EQ(again, 5);
  EXPECT_EQ(m.size(), 1u);
  // Reading a missing key through [] inserts it with value 0, so the size grows to 2. find adds
  // nothing.
  EXPECT_EQ(m[qrv::string("")], 0);
  EXPECT_EQ(m.size(), 2u);
  EXPECT_EQ(m.find(qrv::string("abd")), m.end());
  EXPECT_EQ(m.find(qrv::string("abc"))->value, 5);
  EXPECT_EQ(m.find(qrv::string(""))->bucket, 1u);  // 0x100001 & 0xFF
}

TEST(QrvHashMap, EachBucketIsOneContiguousRunInInsertionOrder) {
  qrv::hash_map<uint32_t, uint32_t> m;
  QrvTestLcg lcg{777};
  std::vector<uint32_t> keys;
  for (uint32_t i = 0; i < 3000; ++i) {
    uint32_t key = lcg.Next(0x7FFFFFFF);
    // The key is noted before it is inserted, and only the first time it turns up, so keys lists
    // the distinct keys in insertion order.
    if (m.find(key) == m.end()) keys.push_back(key);
    m[key] = key ^ 0x5555u;
  }
  EXPECT_EQ(m.size(), keys.size());

  std::set<uint32_t> finished;
  std::map<uint32_t, std::vector<uint32_t>> runs;
  // Buckets fit in one byte, so this start value matches none and the first node always opens a
  // run.
  uint32_t current = 0xFFFFFFFFu;
  for (const auto& n : m) {
    EXPECT_EQ(n.bucket, qrv::hash_bucket(n.key));
    if (n.bucket != current) {
      // A bucket enters the set when its run begins. A second insertion means that its nodes are
      // scattered over the iteration order.
      EXPECT_TRUE(finished.insert(n.bucket).second) << "bucket " << n.bucket << " split in two runs";
      current = n.bucket;
    }
    runs[n.bucket].push_back(n.key);
  }
  std::map<uint32_t, std::vector<uint32_t>> expected_runs;
  for (uint32_t key : keys) {
    expected_runs[qrv::hash_bucket(key)].push_back(key);
    ASSERT_NE(m.find(key), m.end());
    EXPECT_EQ(m.find(key)->value, key ^ 0x5555u);
  }
  // This compares the order within each run as well, so a new key has to join the end of its
  // bucket's run.
  EXPECT_EQ(runs, expected_runs);

  m.clear();
  EXPECT_EQ(m.size(), 0u);
  EXPECT_EQ(m.begin(), m.end());
  EXPECT_EQ(m.find(keys.front()), m.end());
  m[keys.front()] = 1;  // the buckets were reset, so the map works afresh
  EXPECT_EQ(m.find(keys.front())->value, 1u);
}

}  // namespace

namespace {

TEST(QrvVector, PushFrontAndResizeWithFill) {
  qrv::vector<qrv::string> names;
  names.push_back(qrv::string("b"));
  names.push_front(qrv::string("a"));
  // The vector is a, b at this point. The argument refers to an element that is itself shifted, so
  // its value must be secured before the shift.
  names.push_front(names[1]);  // a copy of its own element
  ASSERT_EQ(names.size(), 3u);
  EXPECT_STREQ(names[0].c_str(), "b");
  EXPECT_STREQ(names[1].c_str(), "a");
  EXPECT_STREQ(names[2].c_str(), "b");

  qrv::vector<uint8_t> bytes;
  bytes.resize(5, 7);
  ASSERT_EQ(bytes.size(), 5u);
  for (uint8_t b : bytes) EXPECT_EQ(b, 7);
  const uint32_t capacity = bytes.capacity();
  // The fill value has no effect when shrinking. Growing back to 4 then fills positions 2 and 3
  // with 9, while position 1 keeps its 7.
  bytes.resize(2, 9);
  EXPECT_EQ(bytes.size(), 2u);
  EXPECT_EQ(bytes.capacity(), capacity);  // shrinking only lowers the count
  bytes.resize(4, 9);
  EXPECT_EQ(bytes[1], 7);
  EXPECT_EQ(bytes[2], 9);
  EXPECT_EQ(bytes[3], 9);
}

TEST(QrvHashMap, EraseByKeyKeepsTheOtherRunsWhole) {
  qrv::hash_map<uint32_t, int> m;
  // 1, 256 and 0x10000 share bucket 1; 2 has its own.
  for (uint32_t key : {1u, 256u, 2u, 0x10000u}) m[key] = static_cast<int>(key);
  // erase returns the number of nodes removed, so a second call for the same key gives 0. Key 1 is
  // the first node of its run, so the bucket's start has to move on to 256.
  EXPECT_EQ(m.erase(1u), 1u);
  EXPECT_EQ(m.erase(1u), 0u);
  EXPECT_EQ(m.size(), 3u);
  EXPECT_EQ(m.find(1u), m.end());
  ASSERT_NE(m.find(256u), m.end());
  EXPECT_EQ(m.find(256u)->value, 256);
  EXPECT_EQ(m.erase(256u), 1u);
  EXPECT_EQ(m.erase(2u), 1u);
  // The bucket now starts at its last node, and a new key joins its run.
  m[1u] = 11;
  EXPECT_EQ(m.find(1u)->value, 11);
  EXPECT_EQ(m.find(0x10000u)->value, 0x10000);
  std::vector<uint32_t> keys;
  for (const auto& n : m) keys.push_back(n.key);
  // Key 1 was erased and inserted again, so it now follows 0x10000.
  EXPECT_EQ(keys, (std::vector<uint32_t>{0x10000u, 1u}));
}

TEST(QrvMap, CopyKeepsTheTreeAndIsIndependent) {
  QrvIntMap m;
  std::map<int, int> reference;
  for (int i = 0; i < 200; ++i) {
    // 101 is prime, so the first 101 steps reach every key from 0 to 100 and the remaining 99
    // overwrite values.
    m[i * 7 % 101] = i;
    reference[i * 7 % 101] = i;
  }
  QrvIntMap copy(m);
  QrvExpectValidTree(copy, reference);
  copy[500] = 1;
  // The copy both gains and loses a node, and the check of m that follows would show any node
  // shared between the two trees.
  copy.erase(copy.find(0));
  QrvExpectValidTree(m, reference);
  QrvIntMap assigned;
  // The target already holds a node that the assignment has to discard. In the reference, key 3
  // has the value 188, since 188 * 7 = 13 * 101 + 3.
  assigned[3] = 3;
  assigned = m;
  QrvExpectValidTree(assigned, reference);
}

TEST(QrvSet, InsertAnswersPositionAndWhetherItInserted) {
  qrv::set<int> s;
  auto [first, inserted] = s.insert(5);
  EXPECT_TRUE(inserted);
  EXPECT_EQ(first->key, 5);
  EXPECT_TRUE(s.insert(-3).second);
  // For a key that is already present, the answer still points at the existing node, and only the
  // flag tells the two cases apart.
  auto [again, insertedAgain] = s.insert(5);
  EXPECT_FALSE(insertedAgain);
  EXPECT_EQ(again->key, 5);
  EXPECT_EQ(s.size(), 2u);
  std::vector<int> order;
  for (const auto& n : s) order.push_back(n.key);
  EXPECT_EQ(order, (std::vector<int>{-3, 5}));
  EXPECT_TRUE(s.contains(-3));
  EXPECT_FALSE(s.contains(4));
}

}  // namespace


namespace {

// Reports its own destruction through a flag that belongs to the test, because the object cannot
// be asked once it is gone. The flag has to outlive the object.
struct QrvCountedProbe : qrv::ref_counted {
  explicit QrvCountedProbe(bool* gone) : gone_(gone) {}
  ~QrvCountedProbe() override { *gone_ = true; }
  bool* gone_;
};

TEST(QrvRecords, TheLastReleaseDeletesTheObject) {
  bool gone = false;
  // A new object starts with one reference, so AddRef makes two and the two Release calls answer 1
  // and 0. The second one deletes the object, so the test has no delete of its own.
  auto* shared = new QrvCountedProbe(&gone);
  shared->AddRef();
  EXPECT_EQ(shared->Release(), 1);
  EXPECT_FALSE(gone);
  EXPECT_EQ(shared->Release(), 0);
  EXPECT_TRUE(gone);
}

TEST(QrvRecords, HostMessageDefaultsKeepTheReservedWord) {
  qrv::HostMessageRecord record;
  // The members are first given values different from their defaults, so a member that SetDefaults
  // skipped would show up.
  record.header[1] = 9;
  record.firstText[0] = 'x';
  record.secondText[63] = 'y';
  record.words[7] = 3;
  record.scale = 2.0f;
  record.flag = 1;
  record.value = 4;
  record.switches[1] = 1;
  record.ids[2] = 5;
  record.counts[0] = 6;
  record.enabled = 0;
  record.limits[1] = 8;
  record.reserved = 0xABCD;
  record.tail[2] = 7;
  record.SetDefaults();
  EXPECT_EQ(record.header[1], 0);
  EXPECT_EQ(record.firstText[0], 0);
  EXPECT_EQ(record.secondText[63], 0);
  EXPECT_EQ(record.words[7], 0u);
  EXPECT_EQ(record.scale, -1.0f);
  EXPECT_EQ(record.flag, 0);
  EXPECT_EQ(record.value, 0);
  EXPECT_EQ(record.switches[1], 0);
  // Zero is not the default everywhere: the ids and the scale become -1, and enabled becomes 1.
  for (int id : record.ids) EXPECT_EQ(id, -1);
  EXPECT_EQ(record.counts[0], 0);
  EXPECT_EQ(record.enabled, 1);
  EXPECT_EQ(record.limits[1], 0);
  // SetDefaults leaves this word alone, so whatever the caller stored there survives, and clearing
  // the whole record at once would break that.
  EXPECT_EQ(record.reserved, 0xABCDu);
  EXPECT_EQ(record.tail[2], 0);
}

}  // namespace
