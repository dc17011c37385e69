#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace kelvarin::solver {

// The positions of a level, in blocks of at most kBlock entries: appending
// never copies more than a block, a level gathered from many workers takes
// their blocks as they are, and a block is given back as soon as every
// piece of it has been expanded, so that a level costs little more than
// its entries.
template <class Entry>
class Level {
  public:
    static constexpr std::size_t kBlock = 4096;  // entries

    Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // A block's room grows by a quarter up to kBlock entries, so that a
    // small level holds little more than its entries: the informed search
    // keeps its positions waiting in many small levels. Answers the bytes
    // the level grew by.
    std::size_t Push(const Entry& entry) {
        // A store and a count, with no call: a search pushes every
        // position it keeps.
        if (last_ == nullptr || last_->size == last_->capacity) [[unlikely]] {
            return PushGrowing(entry);
        }
        last_->entries[last_->size++] = entry;
        ++size_;
        return 0;
    }

    // Each block is held whole from its first entry: for a level that
    // grows large, whose blocks would otherwise be copied a dozen times.
    void HoldWholeBlocks() { wholeBlocks_ = true; }

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // May be read while other threads give pieces back.
    std::size_t Bytes() const {
        return bytes_.load(std::memory_order_relaxed) + blocks_.capacity() * sizeof(blocks_[0]);
    }

    // Moves the other level's blocks onto the end of this one.
    void Take(Level& other) {
        // Most levels taken are taken whole into an empty one: their list
        // of blocks moves over rather than be copied into a new one.
        if (blocks_.empty()) {
            blocks_.swap(other.blocks_);
        } else {
            for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
        }
        size_ += other.size_;
        bytes_.fetch_add(other.bytes_.exchange(0), std::memory_order_relaxed);
        last_ = nullptr;
        other.Clear();
    }

    void Clear() {
        std::vector<std::unique_ptr<Block>>().swap(blocks_);
        last_ = nullptr;
        bytes_.store(0, std::memory_order_relaxed);
        size_ = 0;
    }

    // Pieces of `piece` entries (a divisor of kBlock), never across blocks;
    // the last of a block may be shorter or empty.
    std::size_t Pieces(std::size_t piece) const { return blocks_.size() * (kBlock / piece); }
    std::span<const Entry> Piece(std::size_t n, std::size_t piece) const {
        const Block& block = *blocks_[n / (kBlock / piece)];
        const std::size_t begin = std::min(block.size, n % (kBlock / piece) * piece);
        const std::size_t end = std::min(block.size, begin + piece);
        return {block.entries.get() + begin, end - begin};
    }
    // The piece will not be read again; its block goes once all its pieces
    // have. Any thread may call it, once per piece.
    void Done(std::size_t n, std::size_t piece) {
        std::unique_ptr<Block>& block = blocks_[n / (kBlock / piece)];
        if (block->done.fetch_add(1, std::memory_order_acq_rel) + 1 == kBlock / piece) {
            bytes_.fetch_sub(sizeof(Block) + block->capacity * sizeof(Entry),
                             std::memory_order_relaxed);
            if (last_ == block.get()) last_ = nullptr;
            block.reset();
        }
    }

  private:
    // Out of line: most pushes find room, and stay small enough to inline.
    [[gnu::noinline]] std::size_t PushGrowing(const Entry& entry) {
        const std::size_t before = Bytes();
        MakeRoom();
        last_->entries[last_->size++] = entry;
        ++size_;
        return Bytes() - before;
    }

    void MakeRoom() {
        if (last_ == nullptr || last_->size == kBlock) {
            blocks_.push_back(std::make_unique<Block>());
            bytes_.fetch_add(sizeof(Block), std::memory_order_relaxed);
            last_ = blocks_.back().get();
        }
        const std::size_t room = last_->capacity;
        const std::size_t grown = wholeBlocks_ ? kBlock : room + room / 4;
        const std::size_t capacity = std::min(kBlock, std::max<std::size_t>(16, grown));
        // Left unset, as a vector's reserve leaves its room.
        std::unique_ptr<Entry[]> entries(new Entry[capacity]);
        std::copy_n(last_->entries.get(), last_->size, entries.get());
        last_->entries = std::move(entries);
        last_->capacity = capacity;
        bytes_.fetch_add((capacity - room) * sizeof(Entry), std::memory_order_relaxed);
    }

    struct Block {
        std::unique_ptr<Entry[]> entries;
        std::size_t size = 0;
        std::size_t capacity = 0;
        std::atomic<std::size_t> done{0};
    };

    std::vector<std::unique_ptr<Block>> blocks_;
    Block* last_ = nullptr;  // the last block, while it is held
    std::size_t size_ = 0;
    std::atomic<std::size_t> bytes_{0};  // of the blocks held
    bool wholeBlocks_ = false;
};

}  // namespace kelvarin::solver
