// What a person sees of the dialogs: the windows tell the front end every change, and the
// front end answers message boxes. A front end posts the user's commands to GUiQueue().
// Every call comes on the UI thread.
#pragma once

#include <string>

class Dialog;

class FrontEnd
{
public:
	virtual ~FrontEnd() = default;
	virtual void WindowCreated(const Dialog&) {}
	virtual void WindowShown(const Dialog&, bool /*Visible*/) {}
	virtual void TextChanged(const Dialog&, int /*Control*/, const std::string& /*Text*/) {}
	virtual void EnableChanged(const Dialog&, int /*Control*/, bool /*Enabled*/) {}
	virtual void SystemMenuAppended(const Dialog&, int /*CommandId*/, const std::string& /*Entry*/) {}
	virtual void IconSet(const Dialog&, int /*IconId*/, bool /*Big*/) {}
	virtual void IconDrawn(const Dialog&, int /*IconId*/, int /*X*/, int /*Y*/) {}
	// A modal loop of the dialog begins (its window is shown and takes the commands) or ends.
	virtual void ModalStarted(const Dialog&) {}
	virtual void ModalEnded(const Dialog&, int /*Result*/) {}
	// Answers with IDOK (the only button of the tool's boxes).
	virtual int MessageBox(const std::string& Text, const std::string& Caption) = 0;
};

// The front end of the program; a silent one that answers OK until one is set.
FrontEnd& GetFrontEnd();
void SetFrontEnd(FrontEnd* Front);

// A message box with an OK button, shown on the UI thread; the caption is the program's name.
int ShowMessageBox(const std::string& Text);
