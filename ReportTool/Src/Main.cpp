// ZorASTool: the diagnostic report tool on a terminal.
//   ZorASTool          the dialog: Enter starts a report, q closes, a shows the about box
//   ZorASTool --run    one report, then close; exit 0 when it was uploaded
#include "Platform/FrontEnd.h"
#include "Platform/TerminalFrontEnd.h"
#include "ReportToolApp.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
	const bool RunOnce = argc == 2 && std::strcmp(argv[1], "--run") == 0;
	if (argc > 2 || (argc == 2 && !RunOnce))
	{
		std::fprintf(stderr, "usage: %s [--run]\n", argv[0]);
		return 2;
	}
	TerminalFrontEnd Terminal(RunOnce);
	SetFrontEnd(&Terminal);
	ReportToolApp App;
	App.InitInstance();
	SetFrontEnd(nullptr);
	return RunOnce && !Terminal.MessageShown() ? 1 : 0;
}
