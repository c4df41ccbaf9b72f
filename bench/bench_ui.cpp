// The cost of the UI per frame: a HUD's worth of panels, icons and labels laid out, hit
// tested by a held touch and turned into the draw list, with some labels changing every few
// frames as counters do.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/app/Harness.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

// Shows a number that changes every sixth frame, as a money counter or a countdown does.
class Counter : public engine::Component {
 public:
  void OnUpdate() override {
    ++frame_;
    if (auto* text = GetComponent<engine::Text>()) text->SetFormat("{0} coins", frame_ / 6);
  }

 private:
  int frame_ = 0;
};

std::string HudOf(int rows) {
  std::string json = R"({"objects": [{"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
  for (int i = 0; i < rows; ++i) {
    if (i) json += ",";
    const std::string y = std::to_string(900 - (i % 20) * 90);
    json += R"({"name": "Row)" + std::to_string(i) + R"(", "components": [
      {"type": "UIRect", "_anchoredPosition": [0, )" + y + R"(], "_sizeDelta": [900, 80]},
      {"type": "CanvasGroup", "_alpha": 0.9},
      {"type": "Image", "_sprite": "RoundedPanel", "_type": "Sliced"}, {"type": "Button"}], "children": [
      {"name": "Icon", "components": [{"type": "UIRect", "_anchorMin": [0, 0.5], "_anchorMax": [0, 0.5],
        "_anchoredPosition": [50, 0], "_sizeDelta": [64, 64]}, {"type": "Image", "_sprite": "Coin"}]},
      {"name": "Label", "components": [{"type": "UIRect", "_sizeDelta": [600, 80]},
        {"type": "Text", "_text": "0 coins", "_fontSize": 40})" +
            (i % 4 == 0 ? R"(, {"type": "Counter"})" : "") + R"(]},
      {"name": "Fill", "components": [{"type": "UIRect", "_anchorMin": [1, 0.5], "_anchorMax": [1, 0.5],
        "_anchoredPosition": [-50, 0], "_sizeDelta": [64, 64]},
        {"type": "Image", "_sprite": "Heart", "_type": "Filled", "_fillAmount": 0.6}]}]})";
  }
  return json + "]}]}";
}

void BM_UiFrame(benchmark::State& state) {
  engine::Harness h({}, [](engine::Engine& e) {
    engine::InstallUi(e);
    e.Registry().Add<Counter>("Counter");
  });
  h.LoadSceneText(HudOf(static_cast<int>(state.range(0))));
  h.GetInput().TouchDown(0, {270, 800});
  h.Step(120);
  const auto before = bench::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    h.Step();
    ++frames;
  }
  const auto& list = h.GetEngine().GetSystem<engine::UISystem>()->DrawList();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
  state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
  state.counters["draw_commands"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_UiFrame)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
