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

/// Mend the last frame in place only while what changed covers at most this part of the frame.
constexpr double PatchAtMost = 0.5;

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

/// Joins overlapping rectangles into the rectangle round both until none overlap; each rectangle
/// given ends up inside one of those left.
void MergeOverlapping(std::vector<SDL_Rect>& rects) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();) {
                if (Overlap(rects[i], rects[j])) {
                    SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                    rects[j] = rects.back();
                    rects.pop_back();
                    merged = true;
                } else {
                    ++j;
                }
            }
    }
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
    _lastDrawn = false;
    _settledWidth = _settledHeight = 0;
}

bool FrameCache::Matches(const std::vector<DrawCommand>& kept, const std::vector<SDL_Rect>& keptBounds,
                         const std::vector<DrawCommand>& frame, int width, int height,
                         std::vector<size_t>& changed, std::vector<char>* inKept) const {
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
        SDL_Rect b = frame[d].Bounds(width, height);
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

std::vector<SDL_Rect> FrameCache::Damage(const std::vector<DrawCommand>& frame,
                                         const std::vector<SDL_Rect>& bounds,
                                         const std::vector<char>& notDrawn, int width, int height) const {
    std::vector<SDL_Rect> rects;
    auto add = [&rects](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) rects.push_back(r);
    };
    CommandSet previous = SetOf(_last);
    long latest = -1; // where in the last frame the latest command kept in order so far was
    for (size_t i = 0; i < frame.size(); ++i) {
        auto it = previous.find(&frame[i]);
        if (it == previous.end()) {
            add(bounds[i]); // new, or moved here
            continue;
        }
        long at = static_cast<long>(*it - _last.data());
        previous.erase(it);
        // Drawn now before a command it used to follow: where the two overlap the order shows.
        if (at < latest)
            add(bounds[i]);
        else
            latest = at;
    }
    for (const DrawCommand* gone : previous)
        add(gone->Bounds(width, height));
    // A command that cannot be drawn clipped is drawn whole: the part it reaches grows round it.
    for (bool grown = true; grown;) {
        MergeOverlapping(rects);
        grown = false;
        for (size_t i = 0; i < frame.size(); ++i) {
            if (frame[i].ClipsExactly() || (!notDrawn.empty() && notDrawn[i])) continue;
            for (SDL_Rect& r : rects)
                if (Overlap(r, bounds[i]) && !Contains(r, bounds[i])) {
                    SDL_UnionRect(&r, &bounds[i], &r);
                    grown = true;
                }
        }
    }
    return rects;
}

bool FrameCache::MendSettled(SDL_Renderer* renderer, RenderResources& resources,
                             const std::vector<DrawCommand>& frame, const std::vector<SDL_Rect>& bounds,
                             std::vector<char>& inSettled) {
    // Each command of the lower picture found in the frame, in order; those not found are gone.
    inSettled.assign(frame.size(), 0);
    std::vector<size_t> at(_settled.size(), frame.size());
    for (size_t k = 0, from = 0; k < _settled.size(); ++k)
        for (size_t i = from; i < frame.size(); ++i)
            if (frame[i] == _settled[k]) {
                at[k] = i;
                inSettled[i] = 1;
                from = i + 1;
                break;
            }
    if (at[0] == frame.size()) return false; // the clear changed: everything does
    // A command drawn before one of the picture's that reaches it takes that one out as well.
    std::vector<SDL_Rect> unsettledBounds;
    for (size_t i = 0; i < frame.size(); ++i) {
        for (size_t j = 0; inSettled[i] && j < unsettledBounds.size(); ++j)
            if (Overlap(bounds[i], unsettledBounds[j])) inSettled[i] = 0;
        if (!inSettled[i]) unsettledBounds.push_back(bounds[i]);
    }
    std::vector<SDL_Rect> mend;
    std::vector<DrawCommand> kept;
    std::vector<SDL_Rect> keptBounds;
    for (size_t k = 0; k < _settled.size(); ++k) {
        if (at[k] < frame.size() && inSettled[at[k]]) {
            kept.push_back(_settled[k]);
            keptBounds.push_back(_settledBounds[k]);
        } else if (_settledBounds[k].w > 0 && _settledBounds[k].h > 0) {
            mend.push_back(_settledBounds[k]);
        }
    }
    for (bool grown = true; grown;) {
        MergeOverlapping(mend);
        grown = false;
        for (size_t k = 0; k < kept.size(); ++k) {
            if (kept[k].ClipsExactly()) continue;
            for (SDL_Rect& r : mend)
                if (Overlap(r, keptBounds[k]) && !Contains(r, keptBounds[k])) {
                    SDL_UnionRect(&r, &keptBounds[k], &r);
                    grown = true;
                }
        }
    }
    double area = 0;
    for (const SDL_Rect& r : mend)
        area += static_cast<double>(r.w) * r.h;
    if (area > PatchAtMost * _settledWidth * _settledHeight) return false;
    // Where the commands that left were, the picture is drawn again from those that stay.
    if (SDL_SetRenderTarget(renderer, _settledPicture.get()) != 0) return false;
    for (const SDL_Rect& r : mend)
        for (size_t k = 0; k < kept.size(); ++k)
            if (Overlap(keptBounds[k], r)) DrawList::Execute(renderer, resources, kept[k], &r);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    _settled = std::move(kept);
    _settledBounds = std::move(keptBounds);
    return true;
}

bool FrameCache::PrepareSettled(SDL_Renderer* renderer, RenderResources& resources,
                                const std::vector<DrawCommand>& frame, const std::vector<SDL_Rect>& bounds,
                                const std::vector<long>& since, int width, int height,
                                std::vector<char>& inSettled) {
    // Mended where a few of its commands changed (or were reached by one that moved), made again
    // when more did, and now and then to take in what settled since.
    std::vector<size_t> unsettled;
    const bool fits =
        _settledPicture && !_settled.empty() && width == _settledWidth && height == _settledHeight;
    bool valid = fits && Matches(_settled, _settledBounds, frame, width, height, unsettled, &inSettled);
    if (fits && !valid) valid = MendSettled(renderer, resources, frame, bounds, inSettled);
    if (valid && _frameNumber - _settledAt >= ResettleAfterFrames) {
        size_t newlySettled = 0;
        for (size_t i = 0; i < frame.size(); ++i)
            if (!inSettled[i] && _frameNumber - since[i] >= _settleFrames) ++newlySettled;
        if (newlySettled >= RegrowAtLeast) valid = false;
    }
    if (!valid) Settle(renderer, resources, frame, since, width, height, inSettled);
    return !_settled.empty();
}

bool FrameCache::Patch(SDL_Renderer* renderer, RenderResources& resources,
                       const std::vector<DrawCommand>& frame, const std::vector<long>& since, int width,
                       int height) {
    std::vector<SDL_Rect> bounds(frame.size());
    for (size_t i = 0; i < frame.size(); ++i)
        bounds[i] = frame[i].Bounds(width, height);
    std::vector<char> inSettled;
    const bool layered = PrepareSettled(renderer, resources, frame, bounds, since, width, height, inSettled);
    if (!layered) inSettled.clear();

    std::vector<SDL_Rect> damage = Damage(frame, bounds, inSettled, width, height);
    double area = 0;
    for (const SDL_Rect& r : damage)
        area += static_cast<double>(r.w) * r.h;
    if (area > PatchAtMost * width * height) return false;
    // Each part afresh: the lower picture (or nothing) under it, then every other command that
    // reaches it, in order and clipped to it. The parts do not overlap, so no pixel is drawn twice.
    for (const SDL_Rect& r : damage) {
        if (layered) {
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderCopy(renderer, _settledPicture.get(), &r, &r);
        }
        for (size_t i = 0; i < frame.size(); ++i)
            if (!(layered && inSettled[i]) && Overlap(bounds[i], r))
                DrawList::Execute(renderer, resources, frame[i], &r);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    return true;
}

FrameCache::Outcome FrameCache::Draw(SDL_Renderer* renderer, RenderResources& resources,
                                     const std::vector<DrawCommand>& frame, int width, int height, bool force,
                                     bool targetKeeps) {
    ++_frameNumber;
    if (!force && width == _lastWidth && height == _lastHeight && frame == _last) return Outcome::Unchanged;
    std::vector<long> since = SinceOf(frame);
    if (targetKeeps && !force && _lastDrawn && width == _lastWidth && height == _lastHeight &&
        Patch(renderer, resources, frame, since, width, height)) {
        _last = frame;
        _lastSince = std::move(since);
        return Outcome::Patched;
    }
    ++_framesSinceRebuild;
    std::vector<size_t> changed;
    bool reuse = _picture && !_cached.empty() && width == _width && height == _height &&
                 Matches(_cached, _cachedBounds, frame, width, height, changed);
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
    _lastDrawn = true;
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
    std::vector<SDL_Rect> bounds(frame.size());
    for (size_t i = 0; i < frame.size(); ++i)
        bounds[i] = frame[i].Bounds(width, height);
    std::vector<char> inSettled;
    const bool layered = PrepareSettled(renderer, resources, frame, bounds, since, width, height, inSettled);

    CommandSet previous = SetOf(_last);
    _cached.clear();
    _cachedBounds.clear();
    changed.clear();
    std::vector<SDL_Rect> changedBounds;
    for (size_t i = 0; i < frame.size(); ++i) {
        const SDL_Rect& b = bounds[i];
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
