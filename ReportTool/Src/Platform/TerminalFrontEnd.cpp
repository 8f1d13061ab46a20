/*
 * Shows the dialogs as text on a terminal and turns typed lines into UI commands. ModalStarted
 * prints a dialog and, for the outermost one, either posts the start command itself (RunOnce) or
 * starts a reader thread, which posts to GUiQueue. WindowShown and TextChanged print the progress
 * of a report, with DetailPending noting an unfinished line that must be closed before other
 * output. When the outermost dialog ends, StopReading wakes and joins the reader.
 */
#include "Platform/TerminalFrontEnd.h"

#include "Platform/Dialog.h"
#include "Platform/UiQueue.h"
#include "ReportToolResources.h"

#include <poll.h>
#include <string>
#include <unistd.h>

TerminalFrontEnd::TerminalFrontEnd(bool InRunOnce, std::FILE* InOut, int InInputFd)
	: RunOnce(InRunOnce), Out(InOut), InputFd(InInputFd), Tty(isatty(fileno(InOut)) != 0)
{
}

TerminalFrontEnd::~TerminalFrontEnd()
{
	StopReading();
}

void TerminalFrontEnd::PrintDialog(const Dialog& Window)
{
	std::fprintf(Out, "== %s ==\n", Window.Template.Caption.c_str());
	std::string Buttons;
	for (const ControlTemplate& Control : Window.Template.Controls)
	{
		if (Control.Kind == ControlKind::Label && !Control.Text.empty())
		{
			size_t Start = 0;
			// Using <= lets a final newline print an empty line: "a\n" has size 2, so a second
			// round starts at 2 and prints nothing but the indent.
			while (Start <= Control.Text.size())
			{
				size_t End = Control.Text.find('\n', Start);
				if (End == std::string::npos)
					End = Control.Text.size();
				std::fprintf(Out, "  %s\n", Control.Text.substr(Start, End - Start).c_str());
				Start = End + 1;
			}
		}
		else if (Control.Kind == ControlKind::Button || Control.Kind == ControlKind::DefaultButton)
			Buttons += "[" + Control.Text + "] ";
	}
	std::fprintf(Out, "  %s\n", Buttons.c_str());
	std::fflush(Out);
}

void TerminalFrontEnd::ModalStarted(const Dialog& Window)
{
	PrintDialog(Window);
	if (++Depth > 1)
	{
		// The about box: printed, then closed.
		GUiQueue().Post({UiCommand::Command, IDOK});
		return;
	}
	if (RunOnce)
		GUiQueue().Post({UiCommand::Command, IDOK});
	else
	{
		std::fprintf(Out, "  (Enter: %s, q: %s, a: about)\n", "진단 시작", "닫기");
		std::fflush(Out);
		// The pipe has to exist before the thread starts, since the reader polls its read end and
		// StopReading writes to the other.
		if (pipe(WakePipe) == 0)
			Reader = std::thread(&TerminalFrontEnd::ReadCommands, this);
	}
}

void TerminalFrontEnd::ModalEnded(const Dialog&, int)
{
	if (--Depth == 0)
		StopReading();
}

void TerminalFrontEnd::EndDetailLine()
{
	if (DetailPending)
		std::fprintf(Out, "\n");
	DetailPending = false;
}

void TerminalFrontEnd::WindowShown(const Dialog& Window, bool Visible)
{
	if (Window.Template.Id != IDD_PROGRESS)
		return;
	if (Visible && !ProgressShown)
		std::fprintf(Out, "%s\n", Window.Template.Caption.c_str());
	// In a single run, hiding the progress window marks the end of the report, so the main dialog
	// is told to close. ProgressShown is cleared below, which keeps a repeated hide from posting a
	// second IDCANCEL.
	if (!Visible && ProgressShown)
	{
		EndDetailLine();
		if (RunOnce)
			GUiQueue().Post({UiCommand::Command, IDCANCEL});
	}
	ProgressShown = Visible;
	std::fflush(Out);
}

void TerminalFrontEnd::TextChanged(const Dialog& Window, int Control, const std::string& Text)
{
	if (!ProgressShown || !Window.IsVisible())
		return;
	if (Control == IDC_STATUS_TEXT)
	{
		EndDetailLine();
		std::fprintf(Out, "  %s\n", Text.c_str());
	}
	else if (Control == IDC_DETAIL_TEXT && Tty && !Text.empty())
	{
		// Returns to the line start and erases it, so details overwrite one another. Output that
		// is not a terminal gets no details, as the control codes would end up in it as text.
		std::fprintf(Out, "\r\033[K    %s", Text.c_str());
		DetailPending = true;
	}
	std::fflush(Out);
}

int TerminalFrontEnd::MessageBox(const std::string& Text, const std::string& Caption)
{
	EndDetailLine();
	std::fprintf(Out, "[%s]\n%s\n[확인]\n", Caption.c_str(), Text.c_str());
	std::fflush(Out);
	Messages++;
	return 1;
}

void TerminalFrontEnd::ReadCommands()
{
	std::string Line;
	for (;;)
	{
		// Waits without a time limit on both descriptors; the wake pipe is what lets StopReading
		// end a wait when no input comes.
		pollfd Waits[2] = {{InputFd, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
		if (poll(Waits, 2, -1) < 0)
			continue;
		// Checked before the input, so a stop request wins over typed text that arrives with it.
		if (Waits[1].revents)
			return;
		char Buffer[256];
		ssize_t Got = read(InputFd, Buffer, sizeof(Buffer));
		if (Got <= 0)
		{
			// No more input: as the close button.
			GUiQueue().Post({UiCommand::Command, IDCANCEL});
			return;
		}
		for (ssize_t I = 0; I < Got; I++)
		{
			if (Buffer[I] != '\n')
			{
				// Dropping '\r' makes "q\r\n" match "q". A line is cut at 64 characters but read
				// to its newline, so the rest of a long one is not taken for a new command.
				if (Buffer[I] != '\r' && Line.size() < 64)
					Line += Buffer[I];
				continue;
			}
			if (Line.empty())
				GUiQueue().Post({UiCommand::Command, IDOK});
			else if (Line == "q")
				GUiQueue().Post({UiCommand::Command, IDCANCEL});
			else if (Line == "a")
				GUiQueue().Post({UiCommand::SysCommand, IDM_ABOUTBOX});
			Line.clear();
		}
	}
}

void TerminalFrontEnd::StopReading()
{
	if (Reader.joinable())
	{
		char Wake = 0;
		(void)!write(WakePipe[1], &Wake, 1);
		// Joined before the descriptors are closed, since the reader may still be polling them. A
		// reader that already returned at end of input must be joined as well.
		Reader.join();
	}
	for (int& Fd : WakePipe)
		if (Fd >= 0)
		{
			close(Fd);
			// Marks the descriptor as closed, so the destructor can call this again after
			// ModalEnded.
			Fd = -1;
		}
}
