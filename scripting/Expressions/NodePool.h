#pragma once
// Storage of the expression trees. Scripts become thousands of small nodes made
// and dropped in bulk, so nodes live in fixed cells of one process-wide pool
// and list links in two small locked pools; a full give-back keeps one block
// for the next parse. A block that cannot be allocated makes the take answer
// null and counts a failure: the parse or read that asked for it fails.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace parser {

class node;

// Where the pools get their blocks (malloc by default; blocks go back through
// free); tests put in one that refuses. Returns the allocator it replaced.
using block_allocator = void* (*)(std::size_t bytes);
block_allocator SetPoolBlockAllocator(block_allocator allocator);

class node_pool {
 public:
  static constexpr int kCellsPerBlock = 1024;
  static constexpr std::size_t kCellSize = 128;
  static constexpr std::size_t kObjectArea = kCellSize - sizeof(void*);

  static node_pool& instance();

  // The object area of a free cell, or null when no block could be had.
  void* take();
  // Back to the pool that handed the cell out.
  static void give_back(void* object);
  void shutdown();

  int live() const { return live_; }
  int blocks() const;
  int free_cells() const;
  // Blocks asked for and refused since the process started.
  int failures() const { return failures_; }

  ~node_pool() { shutdown(); }

 private:
  struct cell;
  struct block;
  bool grow();
  static void thread_block(block* b);

  block* newest_ = nullptr;
  cell* free_ = nullptr;
  int live_ = 0;
  int failures_ = 0;
};

struct list_cell;
class cell_pool;

// A lock word and the pool it guards; the pool exists while lists use it.
struct pool_binding {
  std::atomic<int> lock{0};
  cell_pool* pool = nullptr;
};

// Statement lists of subs, entries, if-branches and blocks.
pool_binding& statement_cells();
// Parameter lists of function entries.
pool_binding& parameter_cells();

// Live and free cells of a binding's pool (0 and 0 without one), for tests.
struct cell_pool_stats {
  int live = 0;
  int blocks = 0;
  int free_cells = 0;
  int users = 0;
};
cell_pool_stats GetCellPoolStats(pool_binding& binding);

struct list_cell {
  cell_pool* owner;
  list_cell* next;
  list_cell* prev;
  node* value;
};

// A list of counted nodes: each value holds one reference the list owns.
class node_list {
 public:
  explicit node_list(pool_binding& binding);
  ~node_list();
  node_list(const node_list&) = delete;
  node_list& operator=(const node_list&) = delete;

  // Takes over the caller's reference; false (the reference stays with the
  // caller) when no cell could be had.
  bool append(node* value);
  void release_all();
  void free_nodes();

  list_cell* head() const { return head_; }
  int count() const { return count_; }

 private:
  list_cell* head_ = nullptr;
  list_cell* tail_ = nullptr;
  int count_ = 0;
  pool_binding* binding_;
};

}  // namespace parser
