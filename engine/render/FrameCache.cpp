#include "engine/render/FrameCache.h"

#include "engine/render/RenderResources.h"

#include <unordered_set>

namespace Engine {

namespace {

/// Rebuild the picture to take in commands that have held still again, at most this often.
constexpr int RegrowAfterFrames = 10;
/// ... and only when at least this many changed commands could join it.
constexpr size_t RegrowAtLeast = 8;

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

struct CommandHash {
    size_t operator()(const DrawCommand* c) const { return c->Hash(); }
};
struct CommandEqual {
    bool operator()(const DrawCommand* a, const DrawCommand* b) const { return *a == *b; }
};
using CommandSet = std::unordered_multiset<const DrawCommand*, CommandHash, CommandEqual>;

CommandSet SetOf(const std::vector<DrawCommand>& commands) {
    CommandSet set;
    set.reserve(commands.size());
    for (const DrawCommand& c : commands)
        set.insert(&c);
    return set;
}

/// Takes one command equal to `c` out of `set`; false when there is none.
bool Take(CommandSet& set, const DrawCommand& c) {
    auto it = set.find(&c);
    if (it == set.end()) return false;
    set.erase(it);
    return true;
}

} // namespace

void FrameCache::Forget(bool rendererGone) {
    // A renderer that is gone took its textures with it.
    if (rendererGone)
        (void)_picture.release();
    else
        _picture.reset();
    _cached.clear();
    _cachedBounds.clear();
    _last.clear();
    _width = _height = 0;
    _lastWidth = _lastHeight = 0;
}

bool FrameCache::Matches(const std::vector<DrawCommand>& frame, std::vector<size_t>& changed) const {
    changed.clear();
    std::vector<size_t> positions;
    positions.reserve(_cached.size());
    size_t k = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        if (k < _cached.size() && frame[i] == _cached[k]) {
            positions.push_back(i);
            ++k;
        } else {
            changed.push_back(i);
        }
    }
    if (k != _cached.size()) return false;
    // A changed command may not reach a kept one that is drawn after it.
    for (size_t d : changed) {
        SDL_Rect b = frame[d].Bounds(_width, _height);
        for (size_t j = _cached.size(); j-- > 0 && positions[j] > d;)
            if (Overlap(b, _cachedBounds[j])) return false;
    }
    return true;
}

FrameCache::Outcome FrameCache::Draw(SDL_Renderer* renderer, RenderResources& resources,
                                     const std::vector<DrawCommand>& frame, int width, int height,
                                     bool force) {
    if (!force && width == _lastWidth && height == _lastHeight && frame == _last) return Outcome::Unchanged;
    ++_framesSinceRebuild;
    std::vector<size_t> changed;
    bool reuse =
        _picture && !_cached.empty() && width == _width && height == _height && Matches(frame, changed);
    if (reuse && changed.size() >= RegrowAtLeast && _framesSinceRebuild >= RegrowAfterFrames) {
        // Have enough of the changed commands held still since the last frame to take them in?
        CommandSet previous = SetOf(_last);
        size_t still = 0;
        for (size_t d : changed)
            if (Take(previous, frame[d])) ++still;
        if (still >= RegrowAtLeast && 2 * still >= changed.size()) reuse = false;
    }
    Outcome outcome = Outcome::FromCache;
    if (!reuse) outcome = Rebuild(renderer, resources, frame, width, height, changed);
    if (outcome != Outcome::Direct) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, _picture.get(), nullptr, nullptr);
        for (size_t d : changed)
            DrawList::Execute(renderer, resources, frame[d]);
    }
    _last = frame;
    _lastWidth = width;
    _lastHeight = height;
    return outcome;
}

FrameCache::Outcome FrameCache::Rebuild(SDL_Renderer* renderer, RenderResources& resources,
                                        const std::vector<DrawCommand>& frame, int width, int height,
                                        std::vector<size_t>& changed) {
    _framesSinceRebuild = 0;
    CommandSet previous = SetOf(_last);
    _cached.clear();
    _cachedBounds.clear();
    changed.clear();
    std::vector<SDL_Rect> changedBounds;
    for (size_t i = 0; i < frame.size(); ++i) {
        SDL_Rect b = frame[i].Bounds(width, height);
        bool kept = Take(previous, frame[i]);
        for (size_t j = 0; kept && j < changedBounds.size(); ++j)
            if (Overlap(b, changedBounds[j])) kept = false;
        if (kept) {
            _cached.push_back(frame[i]);
            _cachedBounds.push_back(b);
        } else {
            changed.push_back(i);
            changedBounds.push_back(b);
        }
    }
    // Nothing worth keeping (a first frame, or everything moved): draw the commands as they come.
    bool worthKeeping = _cached.size() >= 2 && _cached.front().What == DrawCommand::Kind::Clear;
    if (worthKeeping && (!_picture || width != _width || height != _height)) {
        _picture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
        if (_picture) SDL_SetTextureBlendMode(_picture.get(), SDL_BLENDMODE_NONE);
        _width = width;
        _height = height;
    }
    if (!worthKeeping || !_picture || SDL_SetRenderTarget(renderer, _picture.get()) != 0) {
        _cached.clear();
        _cachedBounds.clear();
        for (const DrawCommand& c : frame)
            DrawList::Execute(renderer, resources, c);
        return Outcome::Direct;
    }
    for (const DrawCommand& c : _cached)
        DrawList::Execute(renderer, resources, c);
    SDL_SetRenderTarget(renderer, nullptr);
    return Outcome::Rebuilt;
}

} // namespace Engine
