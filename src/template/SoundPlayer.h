#pragma once
// The template's sound player. The port game plays no sound; the component exists because start-up
// makes sure the start-up object carries one.

#include "frame/Singleton.h"

class SoundPlayer : public SingletonMonoBehavior<SoundPlayer> {
    QS_COMPONENT(SoundPlayer)

public:
    void PlaySound(std::string_view /*name*/) {}
    void PlayMusic(std::string_view /*name*/) {}
    void StopMusic() {}

protected:
    bool WantsUpdate() const override { return false; }
};
