#pragma once
// A readable page right after one that cannot be read: an object placed at the start of the
// second page has nothing readable in front of it, so any read before it crashes at once.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace Ko::Test {
class GuardedPage {
 public:
  GuardedPage() {
    size_ = size_t(sysconf(_SC_PAGESIZE));
    void *p = mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<unsigned char *>(p);
    mprotect(base_, size_, PROT_NONE);
  }
  ~GuardedPage() {
    if (base_) munmap(base_, 2 * size_);
  }
  GuardedPage(const GuardedPage &) = delete;
  GuardedPage &operator=(const GuardedPage &) = delete;

  // The first byte after the unreadable page; null when the pages could not be made.
  void *start() const { return base_ ? base_ + size_ : nullptr; }

 private:
  unsigned char *base_ = nullptr;
  size_t size_ = 0;
};
}  // namespace Ko::Test
