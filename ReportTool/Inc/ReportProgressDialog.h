// The progress window of a report (modeless, one for the life of the program, hidden between
// reports) and the calls through which the worker changes what the user sees.
#pragma once

#include "Platform/Dialog.h"
#include "ProgressSink.h"

#include <string>

class ReportProgressDialog : public Dialog
{
public:
	ReportProgressDialog();
	std::string StatusText; // label 1000
	std::string DetailText; // label 1002
};

ReportProgressDialog& GetProgressDialog();

// Creates the window on first use, then shows or hides it.
void ShowProgressDialog(bool Show);
void SetStatusText(const std::string& Text);
void SetDetailText(const std::string& Text);
// Button 1 of the main window.
void EnableStartButton(bool Enable);

// Tells the progress window each name and notices the report's cancel event.
class DialogProgressSink : public ProgressSink
{
public:
	bool OnCompareItem(const char* Stage, const std::string& LeftBase, const std::string& RightBase,
		const std::string& Name, uintptr_t Context) override;
	bool OnFileInfo(const char* Stage, const std::string& BaseDir, const std::string& Name, uintptr_t Context) override;
	void OnCompareItemDone(const char*, const std::string&, const std::string&, const std::string&, uintptr_t) override
	{
	}
	void OnFileInfoDone(const char*, const std::string&, const std::string&, uintptr_t) override {}
	void OnReadProgress(const char*, uint32_t, uintptr_t) override {}

private:
	bool Show(const std::string& Name);
};

extern DialogProgressSink GDialogProgressSink;

// Main window, progress window and UI queue as at program start (between tests).
void ResetReportDialogs();
