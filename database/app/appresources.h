#pragma once

// Registers the pictures of the database program's windows (":/w_icons/Resurs/...").
// The library is static, so its resources are registered by hand; calling again is harmless.
void initBrvBaseResources();
