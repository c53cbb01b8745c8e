#pragma once
// In a browser build, the game publishes its state to the page after every
// frame: window.quillsong.state holds the state dump (the same fields as
// --dump), window.quillsong.frames counts frames, and
// window.quillsong.firstFrameMs is the page time of the first frame. The
// state's extra "screen" member says where cells and cards are drawn. A test
// driving the page reads these instead of pixels. Elsewhere this does nothing.

namespace qs {
class World;
}

namespace qs::app {

void PublishPageState(World& world);

}  // namespace qs::app
