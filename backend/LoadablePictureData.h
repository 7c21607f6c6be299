#pragma once

#include "engine/Ref.h"
#include "engine/WebRequest.h"

#include <memory>
#include <string>

namespace Quarnix::Net::PictureLoader {

class RemotePictureComponent;
struct LoadablePictureData;
using PictureSlotRef = Engine::Ref<RemotePictureComponent>;
using PictureRequestPtr = std::shared_ptr<LoadablePictureData>;

/// One picture asked for by one slot.
struct LoadablePictureData {
    /// The URL without the characters file names may not hold.
    std::string FileName;
    PictureSlotRef RemotePictureComponent;
    int Height = 0;
    int Width = 0;
    std::string PictureURL;
    /// The slot no longer wants it.
    bool IsUnused = false;
    /// Its download ran past its expiry once and it was put back to wait for another.
    bool WasRequeued = false;
};

/// One download under way, or ended and not yet collected by the loader's tick.
struct RemoteLoadablePictureData {
    /// Unscaled seconds of the run after which the download is given up.
    double ExpirationTime = 0;
    std::shared_ptr<Engine::WebRequest> Loader;
    PictureRequestPtr LoadablePictureData;
    /// The download has ended, successfully or not.
    bool IsLoaded = false;
};

} // namespace Quarnix::Net::PictureLoader
