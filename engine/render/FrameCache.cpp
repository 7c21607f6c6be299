#include "engine/render/FrameCache.h"

#include "engine/render/RenderResources.h"

#include <unordered_set>

namespace Engine {

namespace {

/// Rebuild the picture to take in commands that have held still again, at most this often.
constexpr int RegrowAfterFrames = 10;
/// ... and only when at least this many changed commands could join it.
constexpr size_t RegrowAtLeast = 8;
/// Make the lower picture again to take in newly settled commands at most this often.
constexpr long ResettleAfterFrames = 300;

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

/// Whether `commands` are worth a picture of their own (they begin with the clear), and `picture`
/// then a target of `width` × `height` pixels that the renderer now draws into.
bool DrawInto(SDL_Renderer* renderer, TexturePtr& picture, int& pictureWidth, int& pictureHeight,
              const std::vector<DrawCommand>& commands, int width, int height) {
    if (commands.size() < 2 || commands.front().What != DrawCommand::Kind::Clear) return false;
    if (!picture || width != pictureWidth || height != pictureHeight) {
        picture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
        if (picture) SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_NONE);
        pictureWidth = width;
        pictureHeight = height;
    }
    return picture && SDL_SetRenderTarget(renderer, picture.get()) == 0;
}

} // namespace

void FrameCache::Forget(bool rendererGone) {
    // A renderer that is gone took its textures with it.
    if (rendererGone) {
        (void)_picture.release();
        (void)_settledPicture.release();
    } else {
        _picture.reset();
        _settledPicture.reset();
    }
    _cached.clear();
    _cachedBounds.clear();
    _last.clear();
    _lastSince.clear();
    _settled.clear();
    _settledBounds.clear();
    _width = _height = 0;
    _lastWidth = _lastHeight = 0;
    _settledWidth = _settledHeight = 0;
}

bool FrameCache::Matches(const std::vector<DrawCommand>& kept, const std::vector<SDL_Rect>& keptBounds,
                         const std::vector<DrawCommand>& frame, std::vector<size_t>& changed,
                         std::vector<char>* inKept) const {
    changed.clear();
    if (inKept) inKept->assign(frame.size(), 0);
    std::vector<size_t> positions;
    positions.reserve(kept.size());
    size_t k = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        if (k < kept.size() && frame[i] == kept[k]) {
            positions.push_back(i);
            if (inKept) (*inKept)[i] = 1;
            ++k;
        } else {
            changed.push_back(i);
        }
    }
    if (k != kept.size()) return false;
    // A changed command may not reach a kept one that is drawn after it.
    for (size_t d : changed) {
        SDL_Rect b = frame[d].Bounds(_width, _height);
        for (size_t j = kept.size(); j-- > 0 && positions[j] > d;)
            if (Overlap(b, keptBounds[j])) return false;
    }
    return true;
}

std::vector<long> FrameCache::SinceOf(const std::vector<DrawCommand>& frame) const {
    std::vector<long> since(frame.size(), _frameNumber);
    if (_last.empty()) return since;
    CommandSet previous = SetOf(_last);
    for (size_t i = 0; i < frame.size(); ++i) {
        auto it = previous.find(&frame[i]);
        if (it == previous.end()) continue;
        since[i] = _lastSince[static_cast<size_t>(*it - _last.data())];
        previous.erase(it);
    }
    return since;
}

FrameCache::Outcome FrameCache::Draw(SDL_Renderer* renderer, RenderResources& resources,
                                     const std::vector<DrawCommand>& frame, int width, int height,
                                     bool force) {
    ++_frameNumber;
    if (!force && width == _lastWidth && height == _lastHeight && frame == _last) return Outcome::Unchanged;
    ++_framesSinceRebuild;
    std::vector<long> since = SinceOf(frame);
    std::vector<size_t> changed;
    bool reuse = _picture && !_cached.empty() && width == _width && height == _height &&
                 Matches(_cached, _cachedBounds, frame, changed);
    if (reuse && changed.size() >= RegrowAtLeast && _framesSinceRebuild >= RegrowAfterFrames) {
        // Have enough of the changed commands held still since the last frame to take them in?
        CommandSet previous = SetOf(_last);
        size_t still = 0;
        for (size_t d : changed)
            if (Take(previous, frame[d])) ++still;
        if (still >= RegrowAtLeast && 2 * still >= changed.size()) reuse = false;
    }
    Outcome outcome = Outcome::FromCache;
    if (!reuse) outcome = Rebuild(renderer, resources, frame, since, width, height, changed);
    if (outcome != Outcome::Direct) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, _picture.get(), nullptr, nullptr);
        for (size_t d : changed)
            DrawList::Execute(renderer, resources, frame[d]);
    }
    _last = frame;
    _lastSince = std::move(since);
    _lastWidth = width;
    _lastHeight = height;
    return outcome;
}

void FrameCache::Settle(SDL_Renderer* renderer, RenderResources& resources,
                        const std::vector<DrawCommand>& frame, const std::vector<long>& since, int width,
                        int height, std::vector<char>& inSettled) {
    _settledAt = _frameNumber;
    _settled.clear();
    _settledBounds.clear();
    inSettled.assign(frame.size(), 0);
    // A settled command goes into the lower picture unless a command drawn before it that has not
    // settled reaches it: that one would end up beneath it.
    std::vector<SDL_Rect> unsettledBounds;
    for (size_t i = 0; i < frame.size(); ++i) {
        SDL_Rect b = frame[i].Bounds(width, height);
        bool settled = _frameNumber - since[i] >= _settleFrames;
        for (size_t j = 0; settled && j < unsettledBounds.size(); ++j)
            if (Overlap(b, unsettledBounds[j])) settled = false;
        if (settled) {
            _settled.push_back(frame[i]);
            _settledBounds.push_back(b);
            inSettled[i] = 1;
        } else {
            unsettledBounds.push_back(b);
        }
    }
    if (!DrawInto(renderer, _settledPicture, _settledWidth, _settledHeight, _settled, width, height)) {
        _settled.clear();
        _settledBounds.clear();
        inSettled.assign(frame.size(), 0);
        return;
    }
    for (const DrawCommand& c : _settled)
        DrawList::Execute(renderer, resources, c);
    SDL_SetRenderTarget(renderer, nullptr);
}

FrameCache::Outcome FrameCache::Rebuild(SDL_Renderer* renderer, RenderResources& resources,
                                        const std::vector<DrawCommand>& frame, const std::vector<long>& since,
                                        int width, int height, std::vector<size_t>& changed) {
    _framesSinceRebuild = 0;
    // The lower picture: still good, or made again when one of its commands changed (or was reached
    // by one that moved), and now and then to take in what settled since.
    std::vector<char> inSettled;
    std::vector<size_t> unsettled;
    bool settledValid = _settledPicture && !_settled.empty() && width == _settledWidth &&
                        height == _settledHeight &&
                        Matches(_settled, _settledBounds, frame, unsettled, &inSettled);
    if (settledValid && _frameNumber - _settledAt >= ResettleAfterFrames) {
        size_t newlySettled = 0;
        for (size_t i = 0; i < frame.size(); ++i)
            if (!inSettled[i] && _frameNumber - since[i] >= _settleFrames) ++newlySettled;
        if (newlySettled >= RegrowAtLeast) settledValid = false;
    }
    if (!settledValid) Settle(renderer, resources, frame, since, width, height, inSettled);
    const bool layered = !_settled.empty();

    CommandSet previous = SetOf(_last);
    _cached.clear();
    _cachedBounds.clear();
    changed.clear();
    std::vector<SDL_Rect> changedBounds;
    for (size_t i = 0; i < frame.size(); ++i) {
        SDL_Rect b = frame[i].Bounds(width, height);
        // What the lower picture holds is kept: no command drawn before it reaches it.
        bool kept = layered && inSettled[i];
        if (!kept) {
            kept = Take(previous, frame[i]);
            for (size_t j = 0; kept && j < changedBounds.size(); ++j)
                if (Overlap(b, changedBounds[j])) kept = false;
        }
        if (kept) {
            _cached.push_back(frame[i]);
            _cachedBounds.push_back(b);
        } else {
            changed.push_back(i);
            changedBounds.push_back(b);
        }
    }
    // Nothing worth keeping (a first frame, or everything moved): draw the commands as they come.
    if (!DrawInto(renderer, _picture, _width, _height, _cached, width, height)) {
        _cached.clear();
        _cachedBounds.clear();
        for (const DrawCommand& c : frame)
            DrawList::Execute(renderer, resources, c);
        return Outcome::Direct;
    }
    if (layered) {
        // The lower picture first, then the kept commands it does not hold, in their order.
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, _settledPicture.get(), nullptr, nullptr);
        std::vector<char> drawnLater(frame.size(), 0);
        for (size_t d : changed)
            drawnLater[d] = 1;
        for (size_t i = 0; i < frame.size(); ++i)
            if (!inSettled[i] && !drawnLater[i]) DrawList::Execute(renderer, resources, frame[i]);
    } else {
        for (const DrawCommand& c : _cached)
            DrawList::Execute(renderer, resources, c);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    return Outcome::Rebuilt;
}

} // namespace Engine
