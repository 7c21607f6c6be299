#pragma once

namespace Zolt {

/// Installs what the application shell adds to the framework: the pass-phrase template and the
/// first use of the application at every scene controller's initialisation.
void RegisterApplication();

} // namespace Zolt
