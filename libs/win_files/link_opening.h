// How this system opens an entry that is a link when asked to open it as
// itself. Windows does; Wine follows the link all the same, and then a
// handle's attributes and id are those of what the link leads to: only its
// final path tells.
#pragma once

enum class LinkOpening { asItself, followed };

// This system's way, found once: Wine's ntdll exports wine_get_version.
LinkOpening linkOpening();

// Makes linkOpening() answer `way` from now on: tests under Wine take
// Windows' way with it. Nothing else calls it.
void setLinkOpeningForTesting(LinkOpening way);
