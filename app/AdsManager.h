#pragma once

#include "app/AdvertisingService.h"
#include "core/MonoSingleton.h"

#include <functional>
#include <memory>
#include <string>

namespace Zolt::Services {

/// Full-screen adverts on the way back to the menu, over the platform's advertising service.
/// Without a service (none installed, or switched off) adverts stay off and every call does
/// nothing.
class AdsManager : public Quarnix::Core::MonoSingleton<AdsManager> {
public:
    using ServiceFactory = std::function<std::unique_ptr<IAdvertisingService>()>;

    /// The deployment setting that holds `appId`, the game's identifier at the service.
    static constexpr const char* AppIdSetting = "AdvertAppId";

    /// The service the manager creates when it is set up; an empty factory switches adverts off.
    static void SetServiceFactory(ServiceFactory factory);

    /// Creates the singleton early so that its set-up runs at start; does nothing itself.
    void Initialize() {}
    /// Shows an advert if the service has one ready; otherwise does nothing.
    void ShowInterstitialAd();

    const std::string& appId() const { return _appId; }
    /// The service in use, or none when adverts are off on this platform.
    IAdvertisingService* Service() const { return _service.get(); }

protected:
    void Init() override;

private:
    static ServiceFactory& Factory();
    std::string _appId;
    std::unique_ptr<IAdvertisingService> _service;
};

} // namespace Zolt::Services
