/*
 * Sends Report.zip to the configured host as a form upload. The overload without arguments builds
 * an uploader with the limits from the report context; the other one makes the request and judges
 * the answer.
 */
#include "ReportUpload.h"

#include "ReportFolders.h"
#include "ReportWorker.h"

HttpLimits ReportHttpLimits()
{
	const ReportContext& Report = GetReportContext();
	HttpLimits Limits;
	Limits.CaFile = Report.Settings.CaFile;
	Limits.ConnectTimeoutMs = Report.Settings.ConnectTimeoutMs;
	Limits.StallTimeoutSeconds = Report.Settings.StallTimeoutSeconds;
	// Borrowed from the context, so the event must outlive the upload. ResetReportContext joins
	// the worker before it frees it.
	Limits.Cancel = Report.CancelEvent.get();
	return Limits;
}

bool UploadReport(FormUploader& Uploader)
{
	const ToolSettings& Settings = GetReportContext().Settings;
	const bool Opened = Uploader.Open(Settings.ReportHost, Settings.ReportPort);
	const bool Requested = Uploader.OpenRequest(ReportUploadPath, "", {}, INTERNET_FLAG_SECURE);
	const bool Added = Uploader.AddFile("reportfile", GetReportsDir() + "Report.zip");
	const bool Sent = Uploader.Send();
	// The calls above run whatever the earlier ones returned, and their results are joined here. A
	// status of 204 counts as success, 302 does not.
	return Opened && Requested && Added && Sent && Uploader.StatusCode >= 200 && Uploader.StatusCode <= 299;
}

bool UploadReport()
{
	FormUploader Uploader(ReportHttpLimits());
	return UploadReport(Uploader);
}
