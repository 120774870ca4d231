// Items handed from thread to thread with a bound on what is held at once:
// a producer waits while the queue is full, a consumer while it is empty,
// and closing the queue ends both waits. The only such hand-over in this
// program.
//
// Shared: every member may be called from any thread. The queue owns the
// items it holds; an item taken out belongs to whoever took it.
#ifndef VANTREL_BASE_BOUNDED_QUEUE_H_
#define VANTREL_BASE_BOUNDED_QUEUE_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace vantrel {

template <typename T>
class BoundedQueue {
  public:
    // Holds items of a total weight below `capacity`; one item, however
    // heavy, always fits into an empty queue.
    explicit BoundedQueue(size_t capacity) : capacity_(capacity) {}
    BoundedQueue(const BoundedQueue&) = delete;
    BoundedQueue& operator=(const BoundedQueue&) = delete;

    // Waits for room, then adds `item` at the back. False once the queue is
    // closed: `item` is then left as it was, the caller's still.
    bool push(T&& item, size_t weight = 1) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || items_.empty() || weight_ < capacity_; });
        if (closed_) return false;
        items_.emplace_back(std::move(item), weight);
        weight_ += weight;
        changed_.notify_all();
        return true;
    }

    // Waits for an item and takes the front one; nothing once the queue is
    // closed and every item held was taken.
    std::optional<T> pop() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || !items_.empty(); });
        return take_front();
    }

    // Takes the front item if one is held, without waiting.
    std::optional<T> try_pop() {
        std::lock_guard<std::mutex> lock(mutex_);
        return take_front();
    }

    // No more pushes; pops take what is held, then end. From either side,
    // any number of times.
    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    bool closed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return closed_;
    }

  private:
    // With mutex_ held.
    std::optional<T> take_front() {
        if (items_.empty()) return std::nullopt;
        std::optional<T> item(std::move(items_.front().first));
        weight_ -= items_.front().second;
        items_.pop_front();
        changed_.notify_all();
        return item;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<T, size_t>> items_;
    size_t weight_ = 0;
    const size_t capacity_;
    bool closed_ = false;
};

// Closes a queue when it goes out of scope: a worker that ends, by a return
// or by a throw, never leaves the other side waiting.
template <typename T>
class CloseOnExit {
  public:
    explicit CloseOnExit(BoundedQueue<T>& queue) : queue_(queue) {}
    ~CloseOnExit() { queue_.close(); }
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

  private:
    BoundedQueue<T>& queue_;
};

}  // namespace vantrel

#endif  // VANTREL_BASE_BOUNDED_QUEUE_H_
