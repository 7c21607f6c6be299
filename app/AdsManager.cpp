/*
 * Holds the advertising service that the installed factory builds during `Init`. An unsupported
 * service is dropped there, so a null pointer is the one sign of no adverts; a factory set later
 * has no effect.
 */
#include "app/AdsManager.h"

#include "data/DeploymentSettings.h"

namespace Zolt::Services {

AdsManager::ServiceFactory& AdsManager::Factory() {
    static ServiceFactory factory;
    return factory;
}

void AdsManager::SetServiceFactory(ServiceFactory factory) {
    Factory() = std::move(factory);
}

void AdsManager::Init() {
    _appId = Quarnix::Data::DeploymentSettings::StringOr(AppIdSetting, "");
    if (Factory()) _service = Factory()();
    if (!_service || !_service->IsSupported()) {
        _service.reset();
        return;
    }
    _service->Initialize(_appId);
}

void AdsManager::ShowInterstitialAd() {
    if (_service && _service->IsReady()) _service->Show();
}

} // namespace Zolt::Services
