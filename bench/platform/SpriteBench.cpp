// Sprites drawn per frame, headless on the software renderer: the engine's batched GL path beside SDL's own
// 2D renderer (SDL_RenderGeometry) drawing the same textured, tinted, rotated, linearly filtered quads. Both wait
// for the GPU at the end of each frame, so the figure is drawing time, not queueing time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Engine.h"
#include "GlFunctions.h"
#include "hgeSprite.h"

namespace {

constexpr int kW = 1024, kH = 768;

// Sprites per wall-clock ms by sprite count, for the summary: [count] = {ours, peer}.
std::map<long, std::pair<double, double>> g_rates;

double SpritesPerMs(const benchmark::State& state, double seconds)
{
    return seconds > 0 ? static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()) / (seconds * 1000.0) : 0;
}

struct Placement {
    float x, y, rot;
    DWORD color;
};

std::vector<Placement> Placements(int n)
{
    std::vector<Placement> p(static_cast<size_t>(n));
    unsigned s = 12345;
    for (auto& q : p) {
        s = s * 1664525u + 1013904223u;
        q.x = static_cast<float>(s % kW);
        s = s * 1664525u + 1013904223u;
        q.y = static_cast<float>(s % kH);
        q.rot = (s >> 8) % 628 / 100.0f;
        q.color = 0xC0000000u | (s & 0x00FFFFFF);
    }
    return p;
}

std::vector<uint32_t> Checker()
{
    std::vector<uint32_t> px(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) px[y * 32 + x] = ((x / 4 + y / 4) & 1) ? 0xFFFFFFFF : 0x80FF8040;
    return px;
}

hgeEngine* Engine()
{
    static hgeEngine* hge = [] {
        setenv("GAME_HEADLESS", "1", 1);
        hgeEngine* h = hgeCreate(HGE_VERSION);
        h->System_SetState(HGE_SCREENWIDTH, kW);
        h->System_SetState(HGE_SCREENHEIGHT, kH);
        if (!h->System_Initiate()) std::abort();
        return h;
    }();
    return hge;
}

void BM_EngineSprites(benchmark::State& state)
{
    hgeEngine* hge = Engine();
    HTEXTURE tex = hge->Texture_Create(32, 32);
    DWORD* p = hge->Texture_Lock(tex, false);
    std::vector<uint32_t> px = Checker();
    std::copy(px.begin(), px.end(), p);
    hge->Texture_Unlock(tex);
    hgeSprite spr(tex, 0, 0, 32, 32);
    spr.SetHotSpot(16, 16);
    std::vector<Placement> places = Placements(static_cast<int>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hge->Gfx_BeginScene();
        hge->Gfx_Clear(0xFF000000);
        for (const Placement& q : places) {
            spr.SetColor(q.color);
            spr.RenderEx(q.x, q.y, q.rot, 1.0f);
        }
        hge->Gfx_EndScene();
        gl::glFinish();
    }
    g_rates[state.range(0)].first = SpritesPerMs(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    hge->Texture_Free(tex);
    state.counters["sprites_per_ms"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations() / 1000.0,
                                                          benchmark::Counter::kIsRate);  // per ms
}

void BM_SdlRenderGeometry(benchmark::State& state)
{
    static SDL_Window* win = nullptr;
    static SDL_Renderer* ren = nullptr;
    static std::string name;
    if (!ren) {
        Engine();  // same video driver, already started
        win = SDL_CreateWindow("peer", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
        if (!ren) ren = SDL_CreateRenderer(win, -1, 0);
        SDL_RendererInfo info;
        SDL_GetRendererInfo(ren, &info);
        name = info.name;
    }
    state.SetLabel(name);
    std::vector<uint32_t> px = Checker();
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(ren, surf);
    SDL_FreeSurface(surf);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The engine filters textures linearly (its default texture filter); the peer samples the same way, or it
    // would draw cheaper, different pixels.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    std::vector<Placement> places = Placements(static_cast<int>(state.range(0)));
    std::vector<SDL_Vertex> verts(places.size() * 4);
    std::vector<int> indices(places.size() * 6);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        SDL_RenderClear(ren);
        // Same work as the sprite: corners rotated about the hot spot each frame.
        for (size_t i = 0; i < places.size(); ++i) {
            const Placement& q = places[i];
            float c = std::cos(q.rot), s = std::sin(q.rot);
            const float cx[4] = {-16, 16, 16, -16}, cy[4] = {-16, -16, 16, 16}, u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
            SDL_Color col = {static_cast<Uint8>(q.color >> 16), static_cast<Uint8>(q.color >> 8),
                             static_cast<Uint8>(q.color), static_cast<Uint8>(q.color >> 24)};
            for (int k = 0; k < 4; ++k) {
                verts[i * 4 + k].position = {cx[k] * c - cy[k] * s + q.x, cx[k] * s + cy[k] * c + q.y};
                verts[i * 4 + k].color = col;
                verts[i * 4 + k].tex_coord = {u[k], v[k]};
            }
            int b = static_cast<int>(i * 4);
            int* ix = &indices[i * 6];
            ix[0] = b; ix[1] = b + 1; ix[2] = b + 2; ix[3] = b + 2; ix[4] = b + 3; ix[5] = b;
        }
        SDL_RenderGeometry(ren, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderFlush(ren);
        Uint32 pixel;
        SDL_Rect one = {0, 0, 1, 1};
        SDL_RenderReadPixels(ren, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    g_rates[state.range(0)].second = SpritesPerMs(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    SDL_DestroyTexture(tex);
    state.counters["sprites_per_ms"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations() / 1000.0,
                                                          benchmark::Counter::kIsRate);  // per ms
}

}  // namespace

// Rates are per wall-clock millisecond: the software renderer draws on threads of its own.
BENCHMARK(BM_EngineSprites)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdlRenderGeometry)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Above 1.0 the engine draws more sprites per ms than the peer.
    std::printf("\n%-10s %16s %16s %8s\n", "sprites", "ours per ms", "peer per ms", "ratio");
    for (const auto& [count, rate] : g_rates) {
        if (rate.second > 0)
            std::printf("%-10ld %16.1f %16.1f %8.2f\n", count, rate.first, rate.second, rate.first / rate.second);
        else
            std::printf("%-10ld %16.1f %16s %8s\n", count, rate.first, "-", "-");
    }
    return 0;
}
