#pragma once
// Which kind of number a QVariant holds, by its type id: the working copy, the filter language,
// the SQLite binder and the column types of a result all ask the same question.
#include <QMetaType>

inline bool IsIntegerMetaType(int typeId) {
  switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
  }
}

inline bool IsFloatMetaType(int typeId) { return typeId == QMetaType::Double || typeId == QMetaType::Float; }

inline bool IsNumberMetaType(int typeId) { return IsIntegerMetaType(typeId) || IsFloatMetaType(typeId); }
