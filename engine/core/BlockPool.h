#pragma once
// Items kept in blocks, handed out in order and reused once given back: what is made
// together sits side by side, so a walk over many of them reads memory in order.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T, std::size_t kPerBlock>
class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // The most recently given back first, else the next of the last block.
    T* Take() {
        if (!free_.empty()) {
            T* item = free_.back();
            free_.pop_back();
            return item;
        }
        if (usedInLast_ == kPerBlock) {
            blocks_.push_back(std::make_unique<T[]>(kPerBlock));
            usedInLast_ = 0;
        }
        return &blocks_.back()[usedInLast_++];
    }
    void Give(T* item) { free_.push_back(item); }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t usedInLast_ = kPerBlock;
    std::vector<T*> free_;
};

}  // namespace engine
