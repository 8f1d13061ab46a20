/*
 * Lets the worker thread drive the dialogs. The functions here wrap window access in
 * GUiQueue().Send, so it runs on the UI thread and the caller waits for it; that wait is also why
 * their lambdas can capture locals by reference. DialogProgressSink feeds scan and compare
 * progress into the detail line and picks up the cancel request.
 */
#include "ReportProgressDialog.h"

#include "Platform/UiQueue.h"
#include "ReportToolApp.h"
#include "ReportToolResources.h"
#include "ReportWorker.h"

#include <memory>

namespace
{
	std::unique_ptr<ReportProgressDialog> ProgressDialog;
}

DialogProgressSink GDialogProgressSink;

ReportProgressDialog::ReportProgressDialog() : Dialog(ProgressDialogTemplate())
{
}

// Created on first use, outside Send. OnOK shows the dialog before it starts the worker, so the
// worker finds it already made.
ReportProgressDialog& GetProgressDialog()
{
	if (!ProgressDialog)
		ProgressDialog = std::make_unique<ReportProgressDialog>();
	return *ProgressDialog;
}

void ShowProgressDialog(bool Show)
{
	ReportProgressDialog& Progress = GetProgressDialog();
	GUiQueue().Send([&] {
		if (!Progress.HasWindow())
			Progress.Create();
		Progress.ShowWindow(Show);
	});
}

void SetStatusText(const std::string& Text)
{
	ReportProgressDialog& Progress = GetProgressDialog();
	GUiQueue().Send([&] {
		// Kept even when there is no window yet, in which case the control is left alone.
		Progress.StatusText = Text;
		if (Progress.HasWindow())
			Progress.SetDlgItemText(IDC_STATUS_TEXT, Text);
	});
}

void SetDetailText(const std::string& Text)
{
	ReportProgressDialog& Progress = GetProgressDialog();
	GUiQueue().Send([&] {
		Progress.DetailText = Text;
		if (Progress.HasWindow())
			Progress.SetDlgItemText(IDC_DETAIL_TEXT, Text);
	});
}

void EnableStartButton(bool Enable)
{
	GUiQueue().Send([&] {
		// The main window is null before and after its modal run, and the request is then dropped.
		if (Dialog* Main = GetMainWindow())
			Main->EnableDlgItem(IDC_START, Enable);
	});
}

// Returns true even after a cancel, which is passed on through bCancel instead. CancelEvent is
// null until a first report has started.
bool DialogProgressSink::Show(const std::string& Name)
{
	const Event* Cancel = GetReportContext().CancelEvent.get();
	if (Cancel && Cancel->IsSet())
		bCancel = true;
	SetDetailText(Name);
	return true;
}

bool DialogProgressSink::OnCompareItem(
	const char*, const std::string&, const std::string&, const std::string& Name, uintptr_t)
{
	return Show(Name);
}

bool DialogProgressSink::OnFileInfo(const char*, const std::string&, const std::string& Name, uintptr_t)
{
	return Show(Name);
}

void ResetReportDialogs()
{
	ProgressDialog.reset();
	SetMainWindow(nullptr);
	GUiQueue().Reset();
}
