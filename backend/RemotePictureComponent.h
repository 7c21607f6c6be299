#pragma once

#include "backend/LoadablePictureData.h"
#include "core/QxComponent.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace Quarnix::Net::PictureLoader {

/// Shows a player's picture from a web address in the image on its object. While the picture is
/// on its way (or when there is none) the image shows `_defaultPicture`, or is hidden when
/// `_defaultIsHidden`. A slot shows only the picture it asked for last.
///
///     auto* picture = avatarObject->AddComponent<RemotePictureComponent>();
///     picture->SetUrl(player.AvatarUrl); // empty: the default picture
class RemotePictureComponent : public UI::QxComponent {
public:
    /// Picture path shown while nothing is loaded; empty: the image's own picture at first use.
    std::string _defaultPicture;
    /// Hide the image instead of showing a default.
    bool _defaultIsHidden = false;

    /// Asks for the square picture at `pictureUrl` (`size` pixels each side); no URL shows the default.
    void LoadPicture(const std::string& pictureUrl, int size);
    void LoadPicture(const std::string& pictureUrl, int height, int width);
    /// The same as `LoadPicture(pictureUrl, size)`.
    void SetUrl(const std::string& pictureUrl, int size = 128) { LoadPicture(pictureUrl, size); }

    /// Drops the current request and shows the default picture (or hides the image).
    void LoadDefaultPicture();
    /// Shows `texture` in the image.
    void SetTexture(std::shared_ptr<const Engine::Texture2D> texture);
    /// Forgets the current request: its picture is not shown when it arrives.
    void SetUnusedData();
    /// The image on this object (nullptr when it has none).
    Engine::Image* Image();
    /// The address of the current request, empty when there is none.
    std::string Url() const {
        return _loadablePictureData ? _loadablePictureData->PictureURL : std::string();
    }

protected:
    void OnReleaseResources() override;

private:
    Engine::Ref<Engine::Image> _rawImage;
    bool _lookedUp = false;
    std::shared_ptr<LoadablePictureData> _loadablePictureData;
};

} // namespace Quarnix::Net::PictureLoader
