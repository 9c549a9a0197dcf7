#pragma once
/// Working lists lent out for one call and kept for the next, so that walks over objects that
/// run every frame (activation and deactivation of projection proxies) allocate nothing once warm.

#include <cstddef>
#include <memory>
#include <vector>

namespace sl {

/// Lends cleared lists. Calls nest (a component switched off may switch off another tree), so each
/// nesting depth keeps a list of its own.
template <class T>
class ScratchLists {
public:
    /// One list, cleared and handed back when the lease ends.
    class Lease {
    public:
        explicit Lease(ScratchLists& lists) : lists_(lists), list_(lists.Take()) {}
        ~Lease() {
            list_.clear();
            --lists_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() { return list_; }
        std::vector<T>* operator->() { return &list_; }

    private:
        ScratchLists& lists_;
        std::vector<T>& list_;
    };

private:
    std::vector<T>& Take() {
        if (depth_ == lists_.size()) lists_.push_back(std::make_unique<std::vector<T>>());
        return *lists_[depth_++];
    }

    // Held by pointer: a deeper lease may grow the outer list while a shallower one is in use.
    std::vector<std::unique_ptr<std::vector<T>>> lists_;
    std::size_t depth_ = 0;
};

}  // namespace sl
