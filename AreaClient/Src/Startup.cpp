// The library's start-up: loading it sets up the handshake key from the configured key file.
#include "KelHandshake.h"

namespace
{
	struct LibraryStartup
	{
		LibraryStartup() { InitHandshakeKey(); }
	};

	LibraryStartup GLibraryStartup;
}
