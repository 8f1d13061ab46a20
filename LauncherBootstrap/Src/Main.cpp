// LauncherBootstrap: puts a newly downloaded launcher in place and starts it.
#include "BootstrapCommandLine.h"
#include "LauncherBootstrapApp.h"

int main(int ArgC, char** ArgV)
{
	FPrintedMessageBoxes Messages(stderr);
	LauncherBootstrapApp App(JoinArguments(ArgC, ArgV), SystemClock(), Messages);
	App.InitInstance();
	return ExitCodeOf(App.GetOutcome());
}
