#pragma once
// Plays the harness's script, one command a line, against a started game.

#include <cstdint>
#include <ostream>
#include <string>

#include "Screenshot.h"

namespace bm {
class GameApp;
struct HeadlessBackend;
}  // namespace bm

namespace bm::sim {

class Runner {
  public:
    enum class Result { Ok, Quit, Bad };

    /// Dump lines go to out, each flushed at once. Screenshots draw the assets folder's images.
    Runner(GameApp& app, HeadlessBackend& backend, std::string assetsDir, std::ostream& out);

    /// Runs one line. A comment or a blank line does nothing. Bad: error says why.
    Result Run(const std::string& line, std::string& error);

  private:
    /// One tick; the calendar date follows the wall clock over midnight.
    void Tick();

    GameApp& app_;
    HeadlessBackend& backend_;
    std::ostream& out_;
    Screenshots screenshots_;
    int64_t wallDay_;
};

}  // namespace bm::sim
