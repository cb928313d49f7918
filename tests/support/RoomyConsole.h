#pragma once
// A console that keeps its newest lines in room made up front, so that a line logged costs no
// allocation, as the game's own console (standard error) costs none. The harness's console keeps a
// copy of every line instead: where a test or the benchmark counts allocations, it would count
// those copies.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

namespace bm::test {

class RoomyConsole : public Console {
  public:
    RoomyConsole() {
        for (std::string& line : ring_) line.reserve(kLineRoom);
    }
    void Log(std::string_view line) override { ring_[written_++ % ring_.size()].assign(line); }
    size_t Written() const { return written_; }
    /// The lines written since mark (a count of Written), oldest first; at most the newest 64.
    std::vector<std::string> Since(size_t mark) const {
        std::vector<std::string> out;
        for (size_t i = std::max(mark, written_ > ring_.size() ? written_ - ring_.size() : 0); i < written_;
             ++i)
            out.push_back(ring_[i % ring_.size()]);
        return out;
    }

  private:
    static constexpr size_t kLineRoom = 512;
    std::array<std::string, 64> ring_;
    size_t written_ = 0;
};

}  // namespace bm::test
