#pragma once
// The state of a document in its window, and what the window offers in each state. The state
// follows the header's working copy: inserting is a new document, editing a changed one,
// browsing a stored one, and a closed header means no document at all.
#include <QString>

#include "data/workcopy/dataset.h"

enum TBillState { bsNew, bsEdit, bsBrowse, bsClose };

TBillState BillStateOf(TDataSetState headerState);
// "新增", "修改", "浏览", "关闭": the status bar's text.
QString BillStateText(TBillState state);

// The toolbar actions that are enabled, and whether the document may be changed (its header
// controls, the lines grid and the buttons beside it). "帮助" and "退出" are always enabled.
struct TBillActions {
  bool Save = false;    // "保存"
  bool Cancel = false;  // "取消"
  bool Delete = false;  // "删除"
  bool Copy = false;    // "复制"
  bool Check = false;   // "审核"
  bool New = false;     // "新建"
  bool Print = false;   // "打印"
  bool Prior = false;   // "上一单"
  bool Next = false;    // "下一单"
  bool Find = false;    // "查找"
  bool Editable = false;
};

// `hasRecord`: the header is open and holds a row. An approved document is never editable.
TBillActions BillActions(TBillState state, bool hasRecord, bool checked);
