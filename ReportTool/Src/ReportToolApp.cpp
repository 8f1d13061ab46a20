/*
 * Runs the whole session inside InitInstance: binds the UI queue, starts the network layer, shows
 * the main dialog and waits for the last report.
 */
#include "ReportToolApp.h"

#include "Platform/FrontEnd.h"
#include "Platform/HttpClient.h"
#include "Platform/UiQueue.h"
#include "ReportToolDialog.h"
#include "ReportToolResources.h"
#include "ReportWorker.h"

#include <atomic>

namespace
{
	std::atomic<Dialog*> MainWindow = nullptr;
}

Dialog* GetMainWindow()
{
	return MainWindow.load();
}

void SetMainWindow(Dialog* Window)
{
	MainWindow.store(Window);
}

bool ReportToolApp::InitInstance()
{
	// Must come first, so that calls sent by the worker are routed to this thread.
	GUiQueue().BindToCurrentThread();
	if (!(StartSockets ? StartSockets : StartHttp)())
	{
		ShowMessageBox(LoadResourceString(IDS_SOCKETS_INIT_FAILED));
		return false;
	}
	// Control containment and 3-D controls need nothing of a headless front end.
	ReportToolDialog Main;
	SetMainWindow(&Main);
	Main.DoModal();
	// Joins the worker while Main is still alive and registered, since its last calls may reach
	// the window.
	FinishReport();
	SetMainWindow(nullptr);
	return false;
}
