/*
 * Holds the dialog layouts and message texts in code. Each template is a function-local static,
 * built on the first call and then returned by reference, so callers share one copy that lasts
 * until the program exits.
 */
#include "ReportToolResources.h"

namespace
{
	const char* const Font = "굴림";
}

const DialogTemplate& MainDialogTemplate()
{
	static const DialogTemplate Template = {IDD_REPORTTOOL_DIALOG, "조르반타 진단 툴", Font, 9, 217, 78, true, false,
		{
			{ControlKind::DefaultButton, IDOK, "진단 시작", {160, 7, 50, 14}},
			{ControlKind::Button, IDCANCEL, "닫기", {160, 23, 50, 14}},
			{ControlKind::Label, -1,
				"조르반타 실행에 지장이 있는 경우\n"
				"설치된 조르반타의 문제점을 진단하고\n"
				"개발팀에게 알리기 위한 툴입니다.\n"
				"\n"
				"실행하시려면 \"진단 시작\" 버튼을 눌러주세요.\n"
				"약 5 분 가량의 시간이 소요됩니다.",
				{7, 7, 146, 51}},
			{ControlKind::Label, -1, "", {7, 63, 142, 8}},
		}};
	return Template;
}

const DialogTemplate& AboutDialogTemplate()
{
	static const DialogTemplate Template = {IDD_ABOUTBOX, "ZorASTool 정보", Font, 9, 235, 55, true, false,
		{
			{ControlKind::Icon, -1, std::to_string(IDR_MAINFRAME), {11, 17, 20, 20}},
			{ControlKind::Label, -1, "ZorASTool 버전 1.0", {40, 10, 119, 8}},
			{ControlKind::Label, -1, "조르반타 진단 보고서 도구", {40, 25, 119, 8}},
			{ControlKind::DefaultButton, IDOK, "확인", {178, 7, 50, 14}},
		}};
	return Template;
}

const DialogTemplate& ProgressDialogTemplate()
{
	static const DialogTemplate Template = {IDD_PROGRESS, "잠시만 기다려주세요...", Font, 9, 183, 38, false, false,
		{
			{ControlKind::Label, IDC_STATUS_TEXT, "", {7, 7, 169, 11}},
			{ControlKind::Label, IDC_DETAIL_TEXT, "", {7, 23, 169, 8}},
		}};
	return Template;
}

std::string LoadResourceString(int Id)
{
	switch (Id)
	{
	case IDS_ABOUTBOX:
		return "ZorASTool 정보(&A)...";
	case IDS_SOCKETS_INIT_FAILED:
		return "Windows 소켓 초기화에 실패하였습니다.";
	default:
		// An unknown id gives an empty string, which OnInitDialog takes as a sign to add no about
		// entry.
		return "";
	}
}
