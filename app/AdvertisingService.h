#pragma once

#include <string>

namespace Zolt::Services {

/// The advertising service of the platform, as the advert manager uses it.
class IAdvertisingService {
public:
    virtual ~IAdvertisingService() = default;
    /// Whether adverts can be shown on this platform at all.
    virtual bool IsSupported() const = 0;
    /// Starts the service for the game with this identifier at the service.
    virtual void Initialize(const std::string& gameId) = 0;
    /// Whether an advert is ready to be shown now.
    virtual bool IsReady() const = 0;
    /// Shows the advert of the default placement; returns at once.
    virtual void Show() = 0;
};

} // namespace Zolt::Services
