#pragma once
// The whole port in steady play, headless, for the benchmarks and the allocation test: a full quay of
// the strongest cranes in the second world under both speed boosts, with ships carrying cargo and
// sales along the way; or a fresh save, as a new player starts.

#include "platform/GameHost.h"

#include <cstdint>
#include <filesystem>

namespace bench {

enum class PortSave { Full, Fresh };

// The full port's save (14 cranes of level index 8 in the second world), written to the store in
// `dir`, an existing folder. The drawing benchmarks open the window on it.
void WriteFullPortSave(const std::filesystem::path& dir);
// After the game's first frame on that save: the second world, with the speed boost on.
void EnterFullPort();
// Before each frame of the full port: taps keep the tap boost on, and the speed boost is bought again
// when it has run out.
void KeepFullPortBoosts();

class FullPort {
public:
    static constexpr float DT = 1.0f / 60.0f;
    // Twenty minutes of play, for the pools that still grow with play (ships, containers, income texts
    // and flying coins are made ahead, the coins at the first sale); from then on play reuses them.
    static constexpr int WARM_UP_FRAMES = 20 * 60 * 60;

    explicit FullPort(PortSave save = PortSave::Full, int warmUpFrames = WARM_UP_FRAMES);
    ~FullPort();
    FullPort(const FullPort&) = delete;
    FullPort& operator=(const FullPort&) = delete;

    void Frame();

    // The sales (every ten seconds) and the frames that ended in a save (after a sale, and every ten
    // seconds), with what they allocated: a part of every frame's count, shown apart.
    long sales = 0;
    uint64_t saleAllocations = 0;
    long saves = 0;
    uint64_t saveAllocations = 0;

private:
    std::filesystem::path dir;
    GameHost host;
    PortSave save;
    long frames = 0;
};

} // namespace bench
