/*
 * Turns what dialogs report to a front end into text lines that can be read back or waited for.
 * The window callbacks build a line from the dialog's template id and their arguments and pass it
 * to Record, which stores it under Lock, wakes WaitForLine and then calls OnLine. Modal nesting is
 * counted so that an inner dialog gets closed without outside help.
 */
#include "Platform/RecordingFrontEnd.h"

#include "Platform/Dialog.h"
#include "Platform/UiQueue.h"

#include <algorithm>

namespace
{
	std::string Id(const Dialog& Window)
	{
		return std::to_string(Window.Template.Id);
	}
}

void RecordingFrontEnd::Record(const std::string& Line)
{
	{
		std::lock_guard<std::mutex> Guard(Lock);
		Recorded.push_back(Line);
	}
	Changed.notify_all();
	// Called with Lock released, so the callback can use Lines() or cause another Record without
	// blocking on the mutex.
	if (OnLine)
		OnLine(Line);
}

std::vector<std::string> RecordingFrontEnd::Lines() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Recorded;
}

// Counts exact matches over everything recorded, including lines from before the call; a Count of
// 2 waits for the second match. Returns false if Limit runs out first.
bool RecordingFrontEnd::WaitForLine(const std::string& Line, std::chrono::milliseconds Limit, size_t Count) const
{
	std::unique_lock<std::mutex> Guard(Lock);
	return Changed.wait_for(
		Guard, Limit, [&] { return size_t(std::count(Recorded.begin(), Recorded.end(), Line)) >= Count; });
}

void RecordingFrontEnd::WindowCreated(const Dialog& Window)
{
	Record("create " + Id(Window));
}

void RecordingFrontEnd::WindowShown(const Dialog& Window, bool Visible)
{
	Record((Visible ? "show " : "hide ") + Id(Window));
}

void RecordingFrontEnd::TextChanged(const Dialog& Window, int Control, const std::string& Text)
{
	// The free text goes last, so spaces in it cannot be mistaken for the gaps between the ids.
	Record("text " + Id(Window) + " " + std::to_string(Control) + " " + Text);
}

void RecordingFrontEnd::EnableChanged(const Dialog& Window, int Control, bool Enabled)
{
	Record("enable " + Id(Window) + " " + std::to_string(Control) + (Enabled ? " 1" : " 0"));
}

void RecordingFrontEnd::SystemMenuAppended(const Dialog& Window, int CommandId, const std::string& Entry)
{
	Record("menu " + Id(Window) + " " + std::to_string(CommandId) + " " + Entry);
}

void RecordingFrontEnd::IconSet(const Dialog& Window, int IconId, bool Big)
{
	Record("icon " + Id(Window) + " " + std::to_string(IconId) + (Big ? " big" : " small"));
}

void RecordingFrontEnd::IconDrawn(const Dialog& Window, int IconId, int X, int Y)
{
	Record("draw " + Id(Window) + " " + std::to_string(IconId) + " " + std::to_string(X) + " " + std::to_string(Y));
}

void RecordingFrontEnd::ModalStarted(const Dialog& Window)
{
	Record("modal " + Id(Window));
	// The outermost dialog stays open until a command arrives from elsewhere; one opened on top of
	// it finds IDOK waiting in the queue.
	if (++ModalDepth > 1)
		GUiQueue().Post({UiCommand::Command, IDOK});
}

void RecordingFrontEnd::ModalEnded(const Dialog& Window, int Result)
{
	ModalDepth--;
	Record("end " + Id(Window) + " " + std::to_string(Result));
}

// Answers at once, so the caller does not block. The caption is left out of the line.
int RecordingFrontEnd::MessageBox(const std::string& Text, const std::string&)
{
	Record("message " + Text);
	return IDOK;
}
