// One report is one run of the worker thread: the steps in order, each announced in the
// progress window, with a cancel check between them.
#pragma once

#include "Platform/Event.h"
#include "Platform/ToolSettings.h"

#include <memory>
#include <string>
#include <thread>

class Dialog;

// Set by StartReport before the worker starts; the worker only reads it.
struct ReportContext
{
	std::string ReportsDir;
	std::string ReleaseDir; // "" when the release client is not installed
	std::string TestDir; // "" when the test client is not installed
	Dialog* Owner = nullptr;
	// Manual-reset, made on the first report and kept for the life of the program.
	std::unique_ptr<Event> CancelEvent;
	std::unique_ptr<Event> DoneEvent;
	ToolSettings Settings;
	std::thread Worker;
};

ReportContext& GetReportContext();

// On the UI thread: waits for the previous worker (running what it sends meanwhile), resets
// the events, fills the context and starts the worker.
void StartReport(Dialog* Owner);
unsigned ReportWorker(Dialog* Owner);
// Joins a worker that has signalled DoneEvent (at program end).
void FinishReport();
// The context as at program start (between tests); joins a finished worker.
void ResetReportContext();
