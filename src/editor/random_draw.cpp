/*
 * Random intervals and shuffles computed with integer arithmetic from a WinRandom passed in by the
 * caller. Results depend on the order and number of draws, so an added or dropped call to next
 * changes everything drawn after it.
 */
#include "editor/random_draw.h"

#include <cstdlib>
#include <limits>

namespace vokarin {
namespace {

// Counts of the pool's remaining positions in a Fenwick tree: removing a
// position and finding the k-th remaining one both take O(log n).
class RemainingPositions {
  public:
    explicit RemainingPositions(int n) : tree_(static_cast<size_t>(n) + 1, 0) {
        for (int i = 1; i <= n; ++i) {
            tree_[i] += 1;
            const int parent = i + (i & -i);
            if (parent <= n)
                tree_[parent] += tree_[i];
        }
        step_ = 1;
        while (step_ * 2 <= n)
            step_ *= 2;
    }

    // The position (0-based) of the k-th remaining element (k from 0).
    int find(int k) const {
        // Descends by halving steps, skipping each block whose count does not exceed k. With n 4
        // and position 1 removed, find(1) skips the block of positions 0 and 1, which holds one
        // element, and returns 2.
        int at = 0;
        const int n = static_cast<int>(tree_.size()) - 1;
        for (int step = step_; step > 0; step /= 2)
            if (at + step <= n && tree_[at + step] <= k) {
                at += step;
                k -= tree_[at];
            }
        return at;
    }

    void remove(int position) {
        const int n = static_cast<int>(tree_.size()) - 1;
        for (int i = position + 1; i <= n; i += i & -i)
            tree_[i] -= 1;
    }

  private:
    std::vector<int> tree_;
    int step_;
};

} // namespace

int32_t mulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    // Rounds on magnitudes, so the sign does not matter: 7 / 2 gives (7 + 1) / 2 = 4, and -7 / 2
    // gives -4.
    const int64_t magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    const int64_t result = (product < 0) != (c < 0) ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max() ||
        result < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(result);
}

int32_t randomInterval(WinRandom& random, int32_t min, int32_t max) {
    const int32_t r = random.next();
    return static_cast<int32_t>(min + static_cast<int64_t>(mulDiv(r, max - min, WinRandom::kMax)));
}

std::vector<int> poolDrawPermutation(int n, WinRandom& random) {
    std::vector<int> permutation;
    if (n <= 0)
        return permutation;
    permutation.reserve(static_cast<size_t>(n));
    RemainingPositions pool(n);
    for (int k = 0; k < n - 1; ++k) {
        const int position = pool.find(random.next() % (n - k));
        pool.remove(position);
        permutation.push_back(position);
    }
    // The last element needs no draw, so n elements use n - 1 values. For n 3, values 4 and 5 take
    // positions 1 and 2, giving 1, 2, 0.
    permutation.push_back(pool.find(0));
    return permutation;
}

} // namespace vokarin
