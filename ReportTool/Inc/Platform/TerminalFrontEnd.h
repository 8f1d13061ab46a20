// The dialogs on a terminal: the main dialog is printed, then a line read from standard input
// is a button: an empty line (Enter) starts a report, "q" closes, "a" opens the about box.
// Status texts are printed while the progress window is shown (the file names too, on one
// overwritten line, when the output is a terminal); message boxes are printed and answered OK.
// With RunOnce the tool starts one report at once and closes when it is done.
#pragma once

#include "Platform/FrontEnd.h"

#include <cstdio>
#include <thread>

class TerminalFrontEnd : public FrontEnd
{
public:
	TerminalFrontEnd(bool RunOnce, std::FILE* Out = stdout, int InputFd = 0);
	~TerminalFrontEnd() override;

	// Whether a message box was shown (after a report: the upload succeeded).
	bool MessageShown() const { return Messages > 0; }

	void WindowShown(const Dialog& Window, bool Visible) override;
	void TextChanged(const Dialog& Window, int Control, const std::string& Text) override;
	void ModalStarted(const Dialog& Window) override;
	void ModalEnded(const Dialog& Window, int Result) override;
	int MessageBox(const std::string& Text, const std::string& Caption) override;

private:
	void PrintDialog(const Dialog& Window);
	void ReadCommands();
	void StopReading();
	void EndDetailLine();

	bool RunOnce;
	std::FILE* Out;
	int InputFd;
	bool Tty;
	int Depth = 0;
	bool ProgressShown = false;
	bool DetailPending = false;
	int Messages = 0;
	int WakePipe[2] = {-1, -1};
	std::thread Reader;
};
