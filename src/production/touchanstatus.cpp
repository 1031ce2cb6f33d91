/*
 * Holds the status rules as plain functions over the status texts, so the lists and menus ask here
 * instead of comparing texts. ReaderTakes and OpenByStatusArgument must agree for each reader:
 * OrderList's empty argument loads every order not completed, which is exactly what ReaderTakes
 * accepts for it.
 */
#include "production/touchanstatus.h"

bool IsTouchanStatus(const QString& status) {
  return status.isEmpty() || status == TouchanStatus::Running || status == TouchanStatus::Paused ||
         status == TouchanStatus::Completed;
}

bool ReaderTakes(TTouchanReader reader, const QString& status) {
  switch (reader) {
    case TTouchanReader::OrderList:
      return status != TouchanStatus::Completed;
    case TTouchanReader::DocumentPicker:
    case TTouchanReader::RequirementList:
      return status == TouchanStatus::Running;
    case TTouchanReader::History:
      return status == TouchanStatus::Completed;
    case TTouchanReader::Progress:
      return true;
  }
  // Reached only for a value outside the enum, which takes nothing.
  return false;
}

std::optional<QString> OpenByStatusArgument(TTouchanReader reader) {
  switch (reader) {
    case TTouchanReader::OrderList:
      return TouchanStatus::NotStarted;
    case TTouchanReader::DocumentPicker:
    case TTouchanReader::RequirementList:
      return TouchanStatus::Running;
    case TTouchanReader::History:
      return TouchanStatus::Completed;
    case TTouchanReader::Progress:
      break;
  }
  return std::nullopt;
}

TTouchanActions EnabledActions(const QString& status) {
  TTouchanActions a;
  a.Pause = status == TouchanStatus::Running;
  // Start is enabled for orders that are not started, paused or completed alike.
  a.Start = !a.Pause;
  a.Finish = true;
  return a;
}

bool RecordsCompletionDate(const QString& status) { return status == TouchanStatus::Completed; }
