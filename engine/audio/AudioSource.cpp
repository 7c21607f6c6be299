/*
 * Plays a clip on a mixer channel that Play picks and _channel remembers, with -1 meaning none is
 * held. The mixer reuses a channel once its sound ends, so the number alone proves nothing: Stop
 * and IsPlaying also compare the channel's chunk with the clip's. Update restarts a one-shot that
 * was switched to looping.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>

namespace Engine {

namespace {
bool DeviceOpen() {
    return AudioSystem::Current() && AudioSystem::Current()->IsOpen();
}
} // namespace

void AudioSource::Start() {
    if (PlayOnAwake) Play();
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    Mute = mute;
    ApplyVolume();
}

void AudioSource::SetLoop(bool loop) {
    if (loop && !Loop && IsPlaying()) _loopWhenDone = true;
    if (!loop) _loopWhenDone = false;
    Loop = loop;
}

// A paused clip also counts as not playing, so _paused is tested to keep it from being restarted.
void AudioSource::Update() {
    // The mixer cannot change the loop count of a running channel: start the clip over, looping,
    // once its one pass is over.
    if (_loopWhenDone && !_paused && !IsPlaying()) {
        _loopWhenDone = false;
        if (_channel >= 0) Play();
    }
}

void AudioSource::ApplyVolume() const {
    if (_channel >= 0 && DeviceOpen())
        Mix_Volume(_channel, Mute ? 0 : static_cast<int>(_volume * MIX_MAX_VOLUME));
}

void AudioSource::Play() {
    Stop();
    if (!Clip || !Clip->Chunk() || !DeviceOpen()) return;
    // Takes the first free channel, or yields -1 when none is free. The volume is applied after
    // each start because a channel keeps the level its last user set.
    _channel = Mix_PlayChannel(-1, Clip->Chunk(), Loop ? -1 : 0);
    _paused = false;
    ApplyVolume();
}

void AudioSource::Pause() {
    if (_channel >= 0 && DeviceOpen() && Mix_Playing(_channel)) {
        Mix_Pause(_channel);
        _paused = true;
    }
}

void AudioSource::UnPause() {
    if (_channel >= 0 && DeviceOpen() && _paused) Mix_Resume(_channel);
    _paused = false;
}

void AudioSource::Stop() {
    _loopWhenDone = false;
    if (_channel >= 0 && DeviceOpen() && Mix_GetChunk(_channel) == (Clip ? Clip->Chunk() : nullptr))
        Mix_HaltChannel(_channel);
    _channel = -1;
    _paused = false;
}

void AudioSource::FadeOut(float seconds) {
    if (!IsPlaying() || seconds <= 0) {
        Stop();
        return;
    }
    // The channel is given up at once, so later volume changes or a new Play leave the fade alone.
    // _fading keeps the clip alive meanwhile, since freeing its chunk would cut the sound.
    Mix_FadeOutChannel(_channel, static_cast<int>(seconds * 1000));
    _fading = Clip;
    _channel = -1;
    _paused = false;
    _loopWhenDone = false;
}

bool AudioSource::IsPlaying() const {
    if (_channel < 0 || !DeviceOpen() || _paused) return false;
    return Mix_Playing(_channel) && Clip && Mix_GetChunk(_channel) == Clip->Chunk();
}

} // namespace Engine
