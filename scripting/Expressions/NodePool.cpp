/*
 * Hands out fixed-size cells for tree nodes and list links, cut from larger blocks and threaded on
 * free lists. A take pops the head of the free list and allocates one more block when it is empty;
 * a give-back pushes the cell and, once no cell is out, drops all blocks but the newest. Node
 * cells come from one process-wide pool. Link cells come from the pool of a binding, which is
 * created when a list finds none there and is used under the binding's spin lock.
 */
#include "scripting/Expressions/NodePool.h"

#include <cstdlib>
#include <new>

#include "scripting/Expressions/Node.h"

namespace parser {

namespace {

void* DefaultBlockAllocator(std::size_t bytes) { return std::malloc(bytes); }

block_allocator g_allocator = &DefaultBlockAllocator;

class spin_guard {
 public:
  explicit spin_guard(std::atomic<int>& word) : word_(word) {
    // A failed exchange writes the value it saw into expected, so it is set back to 0 each round;
    // left at 1, the next try would succeed against a held lock.
    int expected = 0;
    while (!word_.compare_exchange_weak(expected, 1, std::memory_order_acquire)) expected = 0;
  }
  ~spin_guard() { word_.exchange(0, std::memory_order_release); }
  spin_guard(const spin_guard&) = delete;
  spin_guard& operator=(const spin_guard&) = delete;

 private:
  std::atomic<int>& word_;
};

}  // namespace

block_allocator SetPoolBlockAllocator(block_allocator allocator) {
  block_allocator old = g_allocator;
  g_allocator = allocator ? allocator : &DefaultBlockAllocator;
  return old;
}

// ---- node pool --------------------------------------------------------------

struct node_pool::cell {
  // Stays outside the union, so it survives while the object is in use and give_back can find the
  // pool from the object pointer alone.
  node_pool* owner;
  union {
    cell* next_free;
    alignas(8) unsigned char area[kObjectArea];
  };
};
static_assert(sizeof(void*) == 8, "cells are laid out for 64-bit");

struct node_pool::block {
  cell cells[kCellsPerBlock];
  block* older;
  block* newer;
};

node_pool& node_pool::instance() {
  static node_pool pool;
  return pool;
}

void node_pool::thread_block(block* b) {
  static_assert(sizeof(cell) == kCellSize);
  for (int i = 0; i + 1 < kCellsPerBlock; ++i) b->cells[i].next_free = &b->cells[i + 1];
  b->cells[kCellsPerBlock - 1].next_free = nullptr;
}

// Call only with an empty free list: free_ is overwritten, and cells still on it would be lost.
bool node_pool::grow() {
  auto* fresh = static_cast<block*>(g_allocator(sizeof(block)));
  if (!fresh) {
    ++failures_;
    return false;
  }
  thread_block(fresh);
  fresh->older = newest_;
  fresh->newer = nullptr;
  if (newest_) newest_->newer = fresh;
  newest_ = fresh;
  free_ = &fresh->cells[0];
  return true;
}

void* node_pool::take() {
  if (!free_ && !grow()) return nullptr;
  cell* c = free_;
  free_ = c->next_free;
  ++live_;
  c->owner = this;
  return c->area;
}

void node_pool::give_back(void* object) {
  if (!object) return;
  auto* c = reinterpret_cast<cell*>(static_cast<unsigned char*>(object) - offsetof(cell, area));
  node_pool* pool = c->owner;
  // next_free shares its bytes with the object area, so the object must already be destroyed.
  c->next_free = pool->free_;
  pool->free_ = c;
  if (--pool->live_ > 0) return;
  // All given back: keep the newest block, threaded afresh, for the next parse.
  block* keep = pool->newest_;
  // The free list may run through cells of several blocks by now, so it is rebuilt from the kept
  // block alone. After a peak of 2500 nodes, 3 blocks hold 3072 cells; two blocks go and 1024 free
  // cells remain.
  for (block* b = keep->older; b;) {
    block* older = b->older;
    std::free(b);
    b = older;
  }
  keep->older = nullptr;
  thread_block(keep);
  pool->free_ = &keep->cells[0];
}

// Frees the blocks whether or not cells are still out, so no object of the pool may be used or
// given back afterwards. A later take starts over with a new block; failures_ keeps its count.
void node_pool::shutdown() {
  for (block* b = newest_; b;) {
    block* older = b->older;
    std::free(b);
    b = older;
  }
  newest_ = nullptr;
  free_ = nullptr;
  live_ = 0;
}

int node_pool::blocks() const {
  int n = 0;
  for (block* b = newest_; b; b = b->older) ++n;
  return n;
}

// Walks the whole list. Between calls, live_ plus this count equals blocks() times 1024.
int node_pool::free_cells() const {
  int n = 0;
  for (cell* c = free_; c; c = c->next_free) ++n;
  return n;
}

// ---- list-cell pools --------------------------------------------------------

class cell_pool {
 public:
  static constexpr int kCellsPerBlock = 256;

  struct block {
    list_cell cells[kCellsPerBlock];
    block* older;
    block* newer;
  };

  list_cell* take() {
    if (!free_ && !grow()) return nullptr;
    list_cell* c = free_;
    free_ = c->next;
    ++live_;
    c->owner = this;
    return c;
  }

  void give_back(list_cell* c) {
    c->next = free_;
    free_ = c;
    if (--live_ > 0) return;
    block* keep = newest_;
    free_blocks(keep->older);
    keep->older = nullptr;
    thread_block(keep);
    free_ = &keep->cells[0];
  }

  ~cell_pool() { free_blocks(newest_); }

  block* newest_ = nullptr;
  list_cell* free_ = nullptr;
  int live_ = 0;
  int users_ = 0;

 private:
  static void thread_block(block* b) {
    for (int i = 0; i + 1 < kCellsPerBlock; ++i) b->cells[i].next = &b->cells[i + 1];
    b->cells[kCellsPerBlock - 1].next = nullptr;
  }
  static void free_blocks(block* b) {
    while (b) {
      block* older = b->older;
      std::free(b);
      b = older;
    }
  }
  bool grow() {
    auto* fresh = static_cast<block*>(g_allocator(sizeof(block)));
    if (!fresh) return false;
    thread_block(fresh);
    fresh->older = newest_;
    fresh->newer = nullptr;
    if (newest_) newest_->newer = fresh;
    newest_ = fresh;
    free_ = &fresh->cells[0];
    return true;
  }
};

pool_binding& statement_cells() {
  static pool_binding binding;
  return binding;
}

pool_binding& parameter_cells() {
  static pool_binding binding;
  return binding;
}

cell_pool_stats GetCellPoolStats(pool_binding& binding) {
  spin_guard guard(binding.lock);
  cell_pool_stats stats;
  const cell_pool* pool = binding.pool;
  if (!pool) return stats;
  stats.live = pool->live_;
  stats.users = pool->users_;
  for (auto* b = pool->newest_; b; b = b->older) ++stats.blocks;
  for (auto* c = pool->free_; c; c = c->next) ++stats.free_cells;
  return stats;
}

// ---- node list --------------------------------------------------------------

node_list::node_list(pool_binding& binding) : binding_(&binding) {
  spin_guard guard(binding.lock);
  // The record is tiny; if even it cannot be had, appends fail one by one.
  if (!binding.pool) binding.pool = new (std::nothrow) cell_pool;
  if (binding.pool) ++binding.pool->users_;
}

node_list::~node_list() {
  // Must come before the guard: free_nodes takes the same lock for each cell, and the lock is not
  // recursive, so holding it here would spin forever.
  release_all();
  spin_guard guard(binding_->lock);
  cell_pool* pool = binding_->pool;
  if (!pool || --pool->users_ > 0) return;
  delete pool;
  binding_->pool = nullptr;
}

bool node_list::append(node* value) {
  list_cell* c = nullptr;
  {
    // Only the shared pool needs the lock; linking the cell in touches this list alone.
    spin_guard guard(binding_->lock);
    if (binding_->pool) c = binding_->pool->take();
  }
  if (!c) return false;
  c->value = value;
  c->next = nullptr;
  c->prev = tail_;
  if (tail_)
    tail_->next = c;
  else
    head_ = c;
  tail_ = c;
  ++count_;
  return true;
}

void node_list::free_nodes() {
  while (count_ > 0) {
    list_cell* c = tail_;
    // The cell is unlinked before it goes back, because give_back overwrites next and may free the
    // block the cell is in.
    tail_ = c->prev;
    if (tail_)
      tail_->next = nullptr;
    else
      head_ = nullptr;
    {
      spin_guard guard(binding_->lock);
      c->owner->give_back(c);
    }
    --count_;
  }
}

void node_list::release_all() {
  // Values are released without the lock held, since the last release of a node can destroy lists
  // of its own that take the same lock.
  for (list_cell* c = head_; c; c = c->next) {
    if (c->value) c->value->release();
  }
  free_nodes();
}

}  // namespace parser
