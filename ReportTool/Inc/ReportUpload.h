// The upload of Report.zip to the report server as the form field "reportfile".
#pragma once

#include "FormUploader.h"

inline constexpr const char* ReportUploadPath = "/client/report/reportupload.jsp";

// The limits of the report's transfer: the settings' and the report's cancel event.
HttpLimits ReportHttpLimits();

// Open, OpenRequest, AddFile and Send on Uploader, each run even after an earlier one failed.
// Succeeded: all four did and the server answered 2xx.
bool UploadReport(FormUploader& Uploader);
bool UploadReport();
