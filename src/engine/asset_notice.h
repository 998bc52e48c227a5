#pragma once
// The word on screen that some of the game's files are damaged and not used: a band across the top
// of the screen, over every scene, for a while after the start.
#include <string>

#include "engine/node.h"

namespace engine {

class AssetNotice : public Node {
  public:
    /// `count` damaged files. Shown for `seconds`, then it goes.
    AssetNotice(std::size_t count, double seconds = 12.0);
    void ready() override;
    void process(double delta) override;

    /// The text it shows, in the current language ("{count}" filled in).
    static std::string text(std::size_t count);

  private:
    std::size_t count_;
    double left_;
};

}  // namespace engine
