// Cost of one UI pass of the whole column (NewFrame, the page, Render), headless, with large
// selections: many exact picks (a few open in the editor), or a full gacha pool with the trait
// filter's warnings showing.

#include "app/state.h"
#include "ui/frame_cycle.h"
#include "ui/ui_resources.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

namespace vantrell::ui {
namespace {

class HeadlessUi {
public:
    HeadlessUi() {
        context_ = ImGui::CreateContext();
        fonts_ = add_fonts(*ImGui::GetIO().Fonts, 1.0f);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        install_ui(resources_, fonts_, 1.0f);
        ImGui::GetIO().DisplaySize = ImVec2(660, 760);
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    }
    ~HeadlessUi() { ImGui::DestroyContext(context_); }

    void pass(AppState& state) {
        ImGui::NewFrame();
        UiAction action;
        draw_page(state, action);
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }

private:
    ImGuiContext* context_ = nullptr;
    FontSet fonts_;
    UiResources resources_;
};

AppState large_exact_selection(std::size_t picks) {
    AppState state;
    state.logo = 1;
    state.requirements.required_mods = {{std::string(LOADER_MOD_ID), true}, {"dependency.a", false}};
    state.requirements.mods_folder_found = true;
    state.selection.picks.clear();
    for (std::size_t i = 0; i < picks; ++i) {
        // Every fourth pick open in the editor, Transmarvel picks pinned to a trait; past the end
        // of the catalogue the picks wrap round to its start.
        const std::size_t index = (22 + i) % SIGIL_COUNT;
        state.selection.picks.push_back(Pick{index, index >= 22 && index < 56 ? 3u : 0u, i % 4 == 0});
    }
    return state;
}

AppState full_gacha_selection() {
    AppState state = large_exact_selection(1);
    state.selection.gacha_mode = true;
    state.selection.gacha_pool.fill(true);
    state.selection.trait_allowed.fill(0);
    state.selection.trait_allowed[71] = 1;  // leaves seven pools empty: the longest warning
    return state;
}

void BM_UiPassExact(benchmark::State& bench) {
    HeadlessUi ui;
    AppState state = large_exact_selection(static_cast<std::size_t>(bench.range(0)));
    ui.pass(state);  // first frame creates the windows
    for (auto _ : bench) ui.pass(state);
}
BENCHMARK(BM_UiPassExact)->Arg(1)->Arg(40)->Arg(146)->Arg(162);

void BM_UiPassGacha(benchmark::State& bench) {
    HeadlessUi ui;
    AppState state = full_gacha_selection();
    ui.pass(state);
    for (auto _ : bench) ui.pass(state);
}
BENCHMARK(BM_UiPassGacha);

}  // namespace
}  // namespace vantrell::ui

BENCHMARK_MAIN();
