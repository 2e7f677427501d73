// Adding one line to the shown chat channel once 25, 250 and 2 500 lines
// have reached it (the channel keeps the last 25, so every new line pushes
// the oldest out of the view). The baseline adds a line to a channel that
// is not full yet, which only appends a row. Times are the thread's CPU time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../support/ThreadCpuTime.h"
#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "core/ClientSettings.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "glyphs/BoxGlyphSource.h"
#include "hud/chat/ChatPanel.h"
#include "render/PlayerAvatar.h"
#include "world/WorldState.h"

namespace {

using velmar::ChatChannel;

// The desktop chat bar of a 1468-pixel-wide HUD with 64-pixel tiles.
struct Chat {
  Chat() {
    velmar::Assets::fonts().setFonts(font, font, font);
    settings.setCharacterName("Tester");
    viewport->update(1468, 918, true);
    stage = std::make_unique<fw::Stage>(viewport, std::make_shared<fw::RecordingBatch>());
    panel = std::make_unique<velmar::ChatPanel>(*stage, settings, nullptr, avatar, world, velmar::ChatPanelHooks{});
    panel->buildChatPanel();
    panel->buildChatHistory();
    panel->layoutDesktop(10, 10, 1272, 64);
  }
  ~Chat() {
    panel.reset();
    velmar::Assets::fonts().setFonts(nullptr, nullptr, nullptr);
  }
  void say(int n) {
    panel->addLine(ChatChannel::LOCAL, "Walker" + std::to_string(n % 7) + ": line number " + std::to_string(n) +
                                           " of the meadow chat, long enough to wrap now and then [ok]");
  }

  std::shared_ptr<fw::BitmapFont> font = fw::test::boxFont();
  velmar::ClientSettings settings;
  velmar::PlayerAvatar avatar{settings};
  velmar::WorldState world;
  std::shared_ptr<fw::ScreenViewport> viewport = std::make_shared<fw::ScreenViewport>();
  std::unique_ptr<fw::Stage> stage;
  std::unique_ptr<velmar::ChatPanel> panel;
};

void reportMillis(benchmark::State& state, int64_t nanos) {
  state.counters["ms_per_line"] = static_cast<double>(nanos) / 1e6 / static_cast<double>(state.iterations());
}

void BM_ChatLine_IntoAChannelNotFull_Baseline(benchmark::State& state) {
  auto chat = std::make_unique<Chat>();
  int said = 0;
  int64_t total = 0;
  for (auto _ : state) {
    if (said == static_cast<int>(velmar::ChatHistory::kMaxLines)) {
      state.PauseTiming();
      chat.reset();  // its fonts go before the next chat's come
      chat = std::make_unique<Chat>();
      said = 0;
      state.ResumeTiming();
    }
    const int64_t start = velmar::bench::threadCpuNanos();
    chat->say(said++);
    total += velmar::bench::threadCpuNanos() - start;
  }
  reportMillis(state, total);
}

void BM_ChatLine_AfterLinesOfHistory(benchmark::State& state) {
  Chat chat;
  const int before = static_cast<int>(state.range(0));
  for (int i = 0; i < before; ++i) chat.say(i);
  int said = before;
  int64_t total = 0;
  for (auto _ : state) {
    const int64_t start = velmar::bench::threadCpuNanos();
    chat.say(said++);
    total += velmar::bench::threadCpuNanos() - start;
  }
  reportMillis(state, total);
  state.counters["rows_in_view"] = static_cast<double>(chat.panel->historyTable()->getCells().size());
}

BENCHMARK(BM_ChatLine_IntoAChannelNotFull_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatLine_AfterLinesOfHistory)->Arg(25)->Arg(250)->Arg(2500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
