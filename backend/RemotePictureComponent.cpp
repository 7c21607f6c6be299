/*
 * Ties one image to at most one picture request at a time. Asking for a new picture cancels the
 * old request through its shared `IsUnused` flag, and the loader answers through `SetTexture` or
 * `LoadDefaultPicture`.
 */
#include "backend/RemotePictureComponent.h"

#include "backend/PictureLoaderController.h"

namespace Quarnix::Net::PictureLoader {

void RemotePictureComponent::LoadPicture(const std::string& pictureUrl, int size) {
    if (pictureUrl.empty()) {
        LoadDefaultPicture();
        return;
    }
    LoadPicture(pictureUrl, size, size);
}

void RemotePictureComponent::LoadPicture(const std::string& pictureUrl, int height, int width) {
    // Only the address counts: the same one at another size keeps the current request.
    if (_loadablePictureData && _loadablePictureData->PictureURL == pictureUrl) return;
    SetUnusedData();
    // Stored after the call, because the loader calls `LoadDefaultPicture` on this slot, which
    // clears the field.
    _loadablePictureData = PictureLoaderController::Instance()->LoadPicture(*this, pictureUrl, height, width);
}

Engine::Image* RemotePictureComponent::Image() {
    // Looked up once, even when no image is found. The image's own path is saved before a default
    // can overwrite it.
    if (!_lookedUp) {
        _lookedUp = true;
        _rawImage = GetGameObject().GetComponent<Engine::Image>();
        if (_rawImage && _defaultPicture.empty()) _defaultPicture = _rawImage->TexturePath;
    }
    return _rawImage.Get();
}

void RemotePictureComponent::LoadDefaultPicture() {
    SetUnusedData();
    Engine::Image* image = Image();
    if (_defaultIsHidden) {
        if (image) image->SetEnabled(false);
        return;
    }
    if (image) {
        image->Texture.reset();
        if (!_defaultPicture.empty()) image->TexturePath = _defaultPicture;
        image->SetEnabled(true);
    }
}

void RemotePictureComponent::SetTexture(std::shared_ptr<const Engine::Texture2D> texture) {
    Engine::Image* image = Image();
    if (!image) return;
    image->Texture = std::move(texture);
    image->SetEnabled(true);
}

// The flag is set before letting go, since the loader's queues still hold the request.
void RemotePictureComponent::SetUnusedData() {
    if (_loadablePictureData) _loadablePictureData->IsUnused = true;
    _loadablePictureData.reset();
}

void RemotePictureComponent::OnReleaseResources() {
    SetUnusedData();
    UI::QxComponent::OnReleaseResources();
}

} // namespace Quarnix::Net::PictureLoader
