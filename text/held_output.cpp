// Held writes that outgrow the storage lent.
#include "text/held_output.h"

#include <algorithm>

// Copies the text into a larger block before own_ is replaced, since text_ may point into the old
// one.
void HeldOutput::Grow(std::size_t more) {
  const std::size_t capacity = std::max(size_ + more, 2 * capacity_ + 64);
  auto grown = std::make_unique<char[]>(capacity);
  if (size_ > 0) std::memcpy(grown.get(), text_, size_);
  own_ = std::move(grown);
  text_ = own_.get();
  capacity_ = capacity;
}
