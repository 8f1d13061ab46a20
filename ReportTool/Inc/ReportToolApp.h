// The application object: socket start-up, then the main dialog, modally; the program ends
// when it closes.
#pragma once

class Dialog;

class ReportToolApp
{
public:
	// False: no message loop follows, the program ends.
	bool InitInstance();

	// The socket start-up (libcurl's); a test may put a failing one in its place.
	bool (*StartSockets)() = nullptr;
};

Dialog* GetMainWindow();
void SetMainWindow(Dialog* Window);
