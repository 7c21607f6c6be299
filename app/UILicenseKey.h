#pragma once

#include "core/QxComponent.h"

#include <string>

namespace Quarnix::UI {

/// The template that carries the pass phrase of encrypted files; its value comes from the
/// deployment settings (EncryptionPassPhrase).
class UILicenseKey : public QxComponent {
public:
    std::string Key;
};

} // namespace Quarnix::UI
