/*
 * Runs a report on its own thread and keeps the state it shares with the UI. StartReport fills
 * Context and launches ReportWorker, which goes through the steps in order and checks for a cancel
 * between them. DoneEvent tells the UI thread that no more calls will be sent, and FinishReport
 * serves such calls until then before it joins.
 */
#include "ReportWorker.h"

#include "Platform/UiQueue.h"
#include "ReportArchive.h"
#include "ReportFolders.h"
#include "ReportProgressDialog.h"
#include "ReportSteps.h"
#include "ReportToolResources.h"
#include "ReportUpload.h"
#include "Platform/FrontEnd.h"

namespace
{
	ReportContext Context;
}

ReportContext& GetReportContext()
{
	return Context;
}

void StartReport(Dialog* Owner)
{
	if (!Context.CancelEvent)
		Context.CancelEvent = std::make_unique<Event>();
	if (!Context.DoneEvent)
		Context.DoneEvent = std::make_unique<Event>();
	// The start button comes back before the last step: let the previous worker finish first,
	// so that its DoneEvent is not the one the new report waits for.
	FinishReport();
	Context.CancelEvent->Reset();
	Context.DoneEvent->Reset();
	// Filled in before the thread is created, so the worker can read these fields without a lock.
	Context.ReportsDir = GetReportsDir();
	Context.TestDir = GetInstallDir("Test Zorvantha");
	Context.ReleaseDir = GetInstallDir("Zorvantha");
	Context.Owner = Owner;
	Context.Settings = ToolSettings::Load(GetExeDir());
	Context.Worker = std::thread(ReportWorker, Owner);
}

unsigned ReportWorker(Dialog*)
{
	const Event& Cancel = *Context.CancelEvent;
	// The steps sit in a lambda so that every early return still reaches DoneEvent->Set() below;
	// without it OnCancel would wait forever.
	[&] {
		EnableStartButton(false);
		CreateReportsFolder();
		ClearReportsFolder();
		// A cancelled report leaves the start button disabled and the progress window up; OnCancel
		// hides that window and closes the main dialog.
		if (Cancel.IsSet())
			return;
		SetStatusText(ReportTexts::CopyingCrashLogs);
		SetDetailText("");
		CopyCrashLogs();
		if (Cancel.IsSet())
			return;
		SetStatusText(ReportTexts::CheckingDirectX);
		SetDetailText("");
		RunDxDiag();
		if (Cancel.IsSet())
			return;
		CopyVersionFiles();
		if (Cancel.IsSet())
			return;
		SetStatusText(ReportTexts::CheckingClient);
		CheckInstalls();
		if (Cancel.IsSet())
			return;
		SetStatusText(ReportTexts::Compressing);
		SetDetailText("");
		ZipReportFolder();
		if (Cancel.IsSet())
			return;
		SetStatusText(ReportTexts::Sending);
		SetDetailText("");
		const bool Uploaded = UploadReport();
		SetStatusText(ReportTexts::Finished);
		SetDetailText("");
		// The finished text appears either way; the completion message needs a successful upload.
		if (Uploaded)
			ShowMessageBox(ReportTexts::Completed);
		EnableStartButton(true);
		ShowProgressDialog(false);
	}();
	Context.DoneEvent->Set();
	return 0;
}

void FinishReport()
{
	if (!Context.Worker.joinable())
		return;
	// Pumps before joining, since the worker may be waiting in Send for this thread; a bare join
	// would hang.
	if (Context.DoneEvent)
		GUiQueue().PumpSentUntil(*Context.DoneEvent);
	Context.Worker.join();
}

void ResetReportContext()
{
	// The worker dereferences both events, so it has to be gone before they are freed.
	FinishReport();
	Context.ReportsDir.clear();
	Context.ReleaseDir.clear();
	Context.TestDir.clear();
	Context.Owner = nullptr;
	Context.CancelEvent.reset();
	Context.DoneEvent.reset();
	Context.Settings = ToolSettings();
}
