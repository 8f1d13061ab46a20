// The main dialog: the start and close buttons and the about entry of the system menu.
#pragma once

#include "Platform/Dialog.h"

class ReportToolDialog : public Dialog
{
public:
	ReportToolDialog();

	bool OnInitDialog() override;
	void OnSysCommand(int CommandId) override;
	void OnPaint() override;
	int OnQueryDragIcon() const;
	// "진단 시작": starts a report unless one runs (the button is disabled then).
	void OnOK() override;
	// "닫기", Esc, the close box: cancels a running report, waits for it and closes.
	void OnCancel() override;
};

class AboutDialog : public Dialog
{
public:
	AboutDialog();
};
