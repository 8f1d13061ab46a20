// A front end for tests: records every window change and message box as a line of text,
// answers message boxes with OK and closes every nested modal dialog (the about box) at once.
#pragma once

#include "Platform/FrontEnd.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class RecordingFrontEnd : public FrontEnd
{
public:
	// Lines: "create 129", "show 129", "hide 129", "text 129 1000 <text>", "enable 102 1 0",
	// "menu 102 16 <entry>", "icon 102 131 big", "modal 102", "end 102 2", "message <text>".
	std::vector<std::string> Lines() const;
	// Waits until Line has been recorded Count times; false after Limit.
	bool WaitForLine(const std::string& Line, std::chrono::milliseconds Limit, size_t Count = 1) const;

	// Called on the UI thread after each line is recorded (a test's trigger).
	std::function<void(const std::string&)> OnLine;

	void WindowCreated(const Dialog& Window) override;
	void WindowShown(const Dialog& Window, bool Visible) override;
	void TextChanged(const Dialog& Window, int Control, const std::string& Text) override;
	void EnableChanged(const Dialog& Window, int Control, bool Enabled) override;
	void SystemMenuAppended(const Dialog& Window, int CommandId, const std::string& Entry) override;
	void IconSet(const Dialog& Window, int IconId, bool Big) override;
	void IconDrawn(const Dialog& Window, int IconId, int X, int Y) override;
	void ModalStarted(const Dialog& Window) override;
	void ModalEnded(const Dialog& Window, int Result) override;
	int MessageBox(const std::string& Text, const std::string& Caption) override;

private:
	void Record(const std::string& Line);
	mutable std::mutex Lock;
	mutable std::condition_variable Changed;
	std::vector<std::string> Recorded;
	int ModalDepth = 0;
};
