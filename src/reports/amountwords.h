#pragma once
// Amounts in words as Chinese receipts and cheques write them (中文大写金额): the total of a
// printed document carries its amount this way so that it cannot be altered by adding a stroke.
#include <QString>

// The amount rounded to fen: "壹仟贰佰叁拾肆元伍角陆分", "壹拾元整", "零元整", "伍分",
// "壹亿元零柒分"; a negative amount starts with "负".
QString UpperAmount(double amount);
