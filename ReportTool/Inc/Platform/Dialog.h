// A headless dialog: the window's state (shown, control texts and enabled states, system
// menu, icons) kept as data and reported to the front end. Window calls from other threads
// run on the UI thread (GUiQueue().Send), as sent window messages do.
#pragma once

#include "Platform/DialogTemplate.h"

#include <map>
#include <string>

class Dialog
{
public:
	explicit Dialog(const DialogTemplate& InTemplate) : Template(InTemplate) {}
	virtual ~Dialog() = default;
	Dialog(const Dialog&) = delete;
	Dialog& operator=(const Dialog&) = delete;

	// Creates the window, runs OnInitDialog and the modal loop; the EndDialog result.
	int DoModal();
	// Creates the window of a modeless dialog (hidden unless the template says visible).
	bool Create();
	void EndDialog(int Result);

	bool HasWindow() const { return Created; }
	bool IsVisible() const { return Visible; }
	bool IsIconic() const { return Iconic; }
	// A front end minimises or restores the window; it is painted then.
	void SetIconic(bool Minimised);
	void ShowWindow(bool Show);
	void SetDlgItemText(int Control, const std::string& Text);
	std::string GetDlgItemText(int Control) const;
	void EnableDlgItem(int Control, bool Enable);
	bool IsDlgItemEnabled(int Control) const;
	void AppendSystemMenu(int CommandId, const std::string& Entry); // 0 and "": a separator
	void SetIcon(int IconId, bool Big);
	void DrawIcon(int IconId, int X, int Y);
	// The client area in pixels, as the dialog's size in dialog units gives it.
	int ClientWidth() const;
	int ClientHeight() const;

	const DialogTemplate& Template;

	// The handlers; the UI thread calls them for the commands the modal loop receives.
	virtual bool OnInitDialog() { return true; }
	virtual void OnOK() { EndDialog(IDOK); }
	virtual void OnCancel() { EndDialog(IDCANCEL); }
	// The default handling: SC_CLOSE cancels; other commands do nothing here.
	virtual void OnSysCommand(int CommandId);
	virtual void OnPaint() {}

private:
	void MakeWindow();
	void Dispatch(struct UiCommand Command);

	struct ControlState
	{
		std::string Text;
		bool Enabled = true;
	};
	bool Created = false;
	bool Visible = false;
	bool Iconic = false;
	bool Ending = false;
	int Result = 0;
	std::map<int, ControlState> Controls;
};
