#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

#include <memory>

namespace Engine {

/// Plays one clip at a time: loop, volume, mute, play, pause, stop. A decoded clip plays on a
/// mixer channel of its own; a streamed clip (music) on the mixer's one music stream, which the
/// last source to play a streamed clip holds.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> Clip;
    /// Whether the next Play loops; SetLoop also makes a running one-shot loop.
    bool Loop = false;
    bool Mute = false;
    /// Plays as soon as the source is enabled (set before it starts).
    bool PlayOnAwake = false;

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    void SetMute(bool mute);
    /// Sets Loop. A clip that is playing once keeps playing and then starts over, looping; a
    /// looping clip that is switched to once plays on until it is stopped or played again.
    void SetLoop(bool loop);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    /// Stops, letting the sound fade out over `seconds` instead of cutting it off.
    void FadeOut(float seconds);
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override {
        Stop();
        _fading.reset();
    }

private:
    /// A streamed clip fades in over this long, so that taking the stream over never clicks.
    static constexpr int StreamFadeInMs = 150;
    void ApplyVolume() const;
    bool OwnsStream() const;
    float _volume = 1;
    int _channel = -1;
    bool _streaming = false; // this source's streamed clip was given the music stream
    bool _paused = false;
    bool _loopWhenDone = false;         // a one-shot that was asked to loop while it played
    std::shared_ptr<AudioClip> _fading; // the clip of a fade still running, kept until the next one
};

} // namespace Engine
