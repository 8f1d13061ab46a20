/*
 * Keeps the state of dialogs and their controls itself and passes what happens to them to a
 * replaceable front end. Most window work runs as a lambda through GUiQueue().Send; the lambdas
 * hold references to locals, so Send must not return before they have run. DoModal then feeds
 * queued commands to Dispatch until EndDialog sets Ending.
 */
#include "Platform/Dialog.h"

#include "Platform/FrontEnd.h"
#include "Platform/UiQueue.h"

namespace
{
	// Used while no other front end is set, so GetFrontEnd has an object to return; it answers a
	// message box with IDOK at once.
	class SilentFrontEnd : public FrontEnd
	{
	public:
		int MessageBox(const std::string&, const std::string&) override { return IDOK; }
	};
	SilentFrontEnd Silent;
	FrontEnd* Current = &Silent;
}

FrontEnd& GetFrontEnd()
{
	return *Current;
}

// The pointer is only borrowed: the front end must stay alive until it is replaced, and null
// brings back the silent one.
void SetFrontEnd(FrontEnd* Front)
{
	Current = Front ? Front : &Silent;
}

int ShowMessageBox(const std::string& Text)
{
	int Answer = IDOK;
	GUiQueue().Send([&] { Answer = GetFrontEnd().MessageBox(Text, "ZorASTool"); });
	return Answer;
}

void Dialog::MakeWindow()
{
	Controls.clear();
	for (const ControlTemplate& Control : Template.Controls)
		if (Control.Id >= 0)
			Controls[Control.Id] = {Control.Text, true};
	Created = true;
	Visible = false;
	GetFrontEnd().WindowCreated(*this);
}

int Dialog::DoModal()
{
	GUiQueue().Send([this] {
		MakeWindow();
		// Cleared before OnInitDialog, so that an EndDialog called from there is not lost.
		Ending = false;
		OnInitDialog();
		ShowWindow(true);
	});
	GetFrontEnd().ModalStarted(*this);
	GUiQueue().RunModal([this](UiCommand Command) { Dispatch(Command); }, [this] { return Ending; });
	Visible = false;
	Created = false;
	GetFrontEnd().ModalEnded(*this, Result);
	return Result;
}

bool Dialog::Create()
{
	GUiQueue().Send([this] {
		MakeWindow();
		OnInitDialog();
		if (Template.VisibleAtCreation)
			ShowWindow(true);
	});
	return true;
}

void Dialog::Dispatch(UiCommand Command)
{
	if (Command.Kind == UiCommand::SysCommand)
		OnSysCommand(Command.Id);
	else if (Command.Id == IDOK)
		OnOK();
	else if (Command.Id == IDCANCEL)
		OnCancel();
}

// Only notes the result; DoModal hides the dialog and returns once its loop sees Ending.
void Dialog::EndDialog(int InResult)
{
	Result = InResult;
	Ending = true;
}

void Dialog::OnSysCommand(int CommandId)
{
	if (CommandId == SC_CLOSE)
		OnCancel();
}

void Dialog::ShowWindow(bool Show)
{
	GUiQueue().Send([&] {
		Visible = Show;
		GetFrontEnd().WindowShown(*this, Show);
	});
}

void Dialog::SetIconic(bool Minimised)
{
	GUiQueue().Send([&] {
		Iconic = Minimised;
		OnPaint();
	});
}

void Dialog::SetDlgItemText(int Control, const std::string& Text)
{
	GUiQueue().Send([&] {
		// Setting the text of an unknown control creates an entry for it, while the getters look
		// it up without adding one and give an empty text or false.
		Controls[Control].Text = Text;
		GetFrontEnd().TextChanged(*this, Control, Text);
	});
}

std::string Dialog::GetDlgItemText(int Control) const
{
	std::string Text;
	GUiQueue().Send([&] {
		auto Found = Controls.find(Control);
		Text = Found == Controls.end() ? std::string() : Found->second.Text;
	});
	return Text;
}

void Dialog::EnableDlgItem(int Control, bool Enable)
{
	GUiQueue().Send([&] {
		Controls[Control].Enabled = Enable;
		GetFrontEnd().EnableChanged(*this, Control, Enable);
	});
}

bool Dialog::IsDlgItemEnabled(int Control) const
{
	bool Enabled = false;
	GUiQueue().Send([&] {
		auto Found = Controls.find(Control);
		Enabled = Found != Controls.end() && Found->second.Enabled;
	});
	return Enabled;
}

void Dialog::AppendSystemMenu(int CommandId, const std::string& Entry)
{
	GetFrontEnd().SystemMenuAppended(*this, CommandId, Entry);
}

void Dialog::SetIcon(int IconId, bool Big)
{
	GetFrontEnd().IconSet(*this, IconId, Big);
}

void Dialog::DrawIcon(int IconId, int X, int Y)
{
	GetFrontEnd().IconDrawn(*this, IconId, X, Y);
}

// Dialog units of a 9-point font: about 1.5 pixels across and 1.625 down.
int Dialog::ClientWidth() const
{
	return Template.Width * 3 / 2;
}

int Dialog::ClientHeight() const
{
	// Multiplying first keeps the fraction until the end: 100 units give 1300 / 8 = 162 pixels,
	// while 13 / 8 alone would be 1.
	return Template.Height * 13 / 8;
}
