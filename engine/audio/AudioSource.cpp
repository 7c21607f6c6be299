/*
 * Plays a component's clip through SDL_mixer and keeps track of what the mixer gave it: a channel
 * number for a decoded clip, or a flag for the music stream. Either can pass to another source
 * later, so volume changes, resuming and stopping first ask AudioSystem who owns it now. Play
 * begins with Stop, which resets that state, and claims the channel or stream before it applies
 * the volume.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>

namespace Engine {

namespace {
AudioSystem* OpenDevice() {
    AudioSystem* audio = AudioSystem::Current();
    return audio && audio->IsOpen() ? audio : nullptr;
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
    // Only a switch from off to on during play needs a restart; Update carries it out, and
    // switching off again withdraws it.
    if (loop && !Loop && IsPlaying()) _loopWhenDone = true;
    if (!loop) _loopWhenDone = false;
    Loop = loop;
}

// IsPlaying is also false during a pause, so _paused is tested separately; otherwise a paused clip
// would start over.
void AudioSource::Update() {
    // The mixer cannot change the loop count of a running channel: start the clip over, looping,
    // once its one pass is over.
    if (_loopWhenDone && !_paused && !IsPlaying()) {
        _loopWhenDone = false;
        if (_channel >= 0 || _streaming) Play();
    }
}

// Ownership goes by the clip's address: once another source streams a different clip, this one
// leaves the music alone.
bool AudioSource::OwnsStream() const {
    AudioSystem* audio = OpenDevice();
    return _streaming && audio && Clip && audio->StreamedClip() == Clip.get();
}

void AudioSource::ApplyVolume() const {
    // The mixer's full volume is 128, so 0.5 gives 64. Muting leaves _volume as it was, ready for
    // unmuting.
    const int volume = Mute ? 0 : static_cast<int>(_volume * MIX_MAX_VOLUME);
    if (OwnsStream()) Mix_VolumeMusic(volume);
    if (AudioSystem* audio = OpenDevice(); audio && _channel >= 0 && audio->OwnsChannel(_channel, this))
        Mix_Volume(_channel, volume);
}

void AudioSource::Play() {
    Stop();
    AudioSystem* audio = OpenDevice();
    if (!Clip || Clip->Silent() || !audio) return;
    if (Clip->Streamed()) {
        // The one music stream changes hands at once: a piece still fading out is stopped (the
        // mixer would otherwise hold the caller until its fade ended) and the new one fades in.
        if (Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
        // A failure returns before the stream is claimed, so the source does not count as playing.
        if (Mix_FadeInMusic(Clip->Music(), Loop ? -1 : 1, StreamFadeInMs) != 0) return;
        audio->SetStreamedClip(Clip.get());
        _streaming = true;
    } else {
        // This count is of extra repeats, so 0 plays once, where the music call takes 1. With no
        // free channel the result is -1, which ClaimChannel ignores.
        _channel = Mix_PlayChannel(-1, Clip->Chunk(), Loop ? -1 : 0);
        audio->ClaimChannel(_channel, this);
    }
    _paused = false;
    // Needed for each new sound, since a channel keeps the volume its last user set.
    ApplyVolume();
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    if (_streaming)
        Mix_PauseMusic();
    else
        Mix_Pause(_channel);
    _paused = true;
}

void AudioSource::UnPause() {
    if (_paused) {
        if (OwnsStream())
            Mix_ResumeMusic();
        else if (AudioSystem* audio = OpenDevice();
                 audio && _channel >= 0 && audio->OwnsChannel(_channel, this))
            Mix_Resume(_channel);
    }
    _paused = false;
}

void AudioSource::Stop() {
    _loopWhenDone = false;
    if (OwnsStream()) {
        Mix_HaltMusic();
        OpenDevice()->SetStreamedClip(nullptr);
    }
    if (AudioSystem* audio = OpenDevice(); audio && _channel >= 0 && audio->OwnsChannel(_channel, this))
        Mix_HaltChannel(_channel);
    _channel = -1;
    _streaming = false;
    _paused = false;
}

void AudioSource::FadeOut(float seconds) {
    if (!IsPlaying() || seconds <= 0) {
        Stop();
        return;
    }
    const int ms = static_cast<int>(seconds * 1000);
    if (_streaming)
        Mix_FadeOutMusic(ms);
    else
        Mix_FadeOutChannel(_channel, ms);
    // Holding the clip keeps its sound from being freed, and so cut off, if Clip is replaced
    // during the fade. The channel is forgotten below, so a later Stop does not end the fade
    // early.
    _fading = Clip;
    _channel = -1;
    _streaming = false;
    _paused = false;
    _loopWhenDone = false;
}

bool AudioSource::IsPlaying() const {
    if (_paused || !Clip) return false;
    // The mixer counts paused music as playing, hence the second test.
    if (_streaming) return OwnsStream() && Mix_PlayingMusic() && !Mix_PausedMusic();
    AudioSystem* audio = OpenDevice();
    // The chunk is compared too, so assigning another Clip makes this false even while the old
    // sound runs on.
    return _channel >= 0 && audio && audio->OwnsChannel(_channel, this) && Mix_Playing(_channel) &&
           Mix_GetChunk(_channel) == Clip->Chunk();
}

} // namespace Engine
