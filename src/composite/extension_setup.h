#pragma once

#include "pathmoor/extension.h"
#include "pathmoor/interpreter.h"

namespace pathmoor {

/// Initializes a new extension object and tells it the host's options and the build date, as far as
/// it offers the interfaces for them. Throws at the first step that fails.
void SetUpExtension(const ComPtr<IExtCompositeInterpreter>& extension,
                    const IInterpreterDescriptor& descriptor);

}  // namespace pathmoor
