#pragma once

namespace Quarnix::UI {

/// Registers the templates the UI framework itself instantiates: the pop-up glass and the
/// pop-up camera.
void RegisterFrameworkTemplates();

} // namespace Quarnix::UI
