#pragma once

namespace Quarnix::UI {

/// Registers the templates the UI framework itself instantiates: the pop-up glass and the
/// pop-up camera, and the combo box's list entries.
void RegisterFrameworkTemplates();

} // namespace Quarnix::UI
