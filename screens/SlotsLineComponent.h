#pragma once

#include "backend/RemotePictureComponent.h"
#include "core/Event.h"
#include "core/QxBehaviour.h"

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Image.h"

#include <array>
#include <string>
#include <vector>

namespace Zolt::UI::Configuration::Components {

/// A reel of five player pictures that spins behind a window and stops with one picture in it.
/// It sits on the image that marks the window; the pictures are made beside that image, under
/// the same parent (which clips them to the window).
class SlotsLineComponent : public Quarnix::Core::MonoScheduledBehaviour {
public:
    static constexpr int ItemCount = 5;
    /// What an item shows while its picture is on its way, or for an empty address.
    static constexpr const char* DefaultPicture = "Avatars/Default";
    static constexpr int PictureSize = 256;

    /// Raised once, AccelerateTime seconds after Stop.
    Quarnix::Core::Event<> Stopped;
    std::array<Engine::Ref<Engine::Image>, ItemCount> Items;
    /// The remote pictures of the items, in item order.
    std::array<Engine::Ref<Quarnix::Net::PictureLoader::RemotePictureComponent>, ItemCount> Pictures;
    /// Units per second at full speed, and the seconds to reach it and to settle.
    float MaxSpeed = 800;
    float AccelerateTime = 1;

    /// Starts loading the pictures (one address per item; items past the list load nothing) and
    /// runs the reel up to full speed downwards.
    void Spin(const std::vector<std::string>& urls);
    /// Brakes at once and brings the middle item into the window, showing `url` when it is not empty.
    void Stop(const std::string& url);

    float CurrentSpeed() const { return _currentSpeed; }
    /// The picture address an item shows (empty: none loaded).
    const std::string& ItemUrl(int index) const { return _itemUrls[static_cast<size_t>(index)]; }
    /// The item the reel stopped on, once Stop was called.
    Engine::Image* StopImage() const { return _stopImage.Get(); }
    /// An item's vertical place in the parent's frame.
    float ItemY(int index) const;
    float WindowY() const;
    float ItemHeight() const { return _height; }

protected:
    void Awake() override;
    void Update() override;
    void OnScheduledUpdate() override;

private:
    void LoadPicture(int index, const std::string& url);
    void SetItemY(int index, float y);

    Engine::Vector2 _startPosition{};
    Engine::Vector2 _endPosition{};
    float _height = 0;
    float _currentSpeed = 0;
    Engine::Ref<Engine::Image> _stopImage;
    std::array<std::string, ItemCount> _itemUrls;
};

} // namespace Zolt::UI::Configuration::Components
