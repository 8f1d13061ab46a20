// Report.zip: every file of the report folder, deflated.
#pragma once

// A file that cannot be opened is left out; the others still go in.
void ZipReportFolder();
