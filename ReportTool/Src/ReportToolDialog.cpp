/*
 * Handles the main dialog's commands: start, cancel and the about box. OnOK shows the progress
 * window and hands over to StartReport; OnCancel asks the worker to stop, waits until it has, and
 * then closes the dialog.
 */
#include "ReportToolDialog.h"

#include "Platform/UiQueue.h"
#include "ReportProgressDialog.h"
#include "ReportToolResources.h"
#include "ReportWorker.h"

namespace
{
	constexpr int IconPixels = 32;
}

ReportToolDialog::ReportToolDialog() : Dialog(MainDialogTemplate())
{
}

AboutDialog::AboutDialog() : Dialog(AboutDialogTemplate())
{
}

bool ReportToolDialog::OnInitDialog()
{
	const std::string AboutEntry = LoadResourceString(IDS_ABOUTBOX);
	if (!AboutEntry.empty())
	{
		AppendSystemMenu(0, "");
		AppendSystemMenu(IDM_ABOUTBOX, AboutEntry);
	}
	SetIcon(IDR_MAINFRAME, true);
	SetIcon(IDR_MAINFRAME, false);
	return true;
}

void ReportToolDialog::OnSysCommand(int CommandId)
{
	// Windows keeps the low four bits of a system command for itself, so they are masked off:
	// 0x0013 compares as 0x0010.
	if ((CommandId & 0xFFF0) == IDM_ABOUTBOX)
	{
		AboutDialog About;
		About.DoModal();
	}
	else
		Dialog::OnSysCommand(CommandId);
}

void ReportToolDialog::OnPaint()
{
	if (IsIconic())
		DrawIcon(IDR_MAINFRAME, (ClientWidth() - IconPixels + 1) / 2, (ClientHeight() - IconPixels + 1) / 2);
}

int ReportToolDialog::OnQueryDragIcon() const
{
	return IDR_MAINFRAME;
}

void ReportToolDialog::OnOK()
{
	// Enter reaches a disabled default button too.
	if (!IsDlgItemEnabled(IDC_START))
		return;
	// Disabled before the worker starts, so a second Enter cannot launch another report.
	EnableDlgItem(IDC_START, false);
	ShowProgressDialog(true);
	StartReport(this);
}

void ReportToolDialog::OnCancel()
{
	ReportContext& Report = GetReportContext();
	if (Report.CancelEvent)
		Report.CancelEvent->Set();
	SetStatusText(ReportTexts::Cancelling);
	SetDetailText("");
	if (Report.DoneEvent)
		GUiQueue().PumpSentUntil(*Report.DoneEvent);
	ShowProgressDialog(false);
	EndDialog(IDCANCEL);
}
