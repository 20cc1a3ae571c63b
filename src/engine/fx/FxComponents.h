#pragma once
// Registers the particle components with the content registry, so templates can name them.

namespace qs {

void RegisterFxComponents();

} // namespace qs
