#pragma once
// The completed orders with their completion date and notes. Reopening ("返工") sends an order
// back to the order list as not started; the completion notes are written here and nowhere else.
#include "production/touchanviewset.h"

class TTouchanHistorySet : public TTouchanViewSet {
  Q_OBJECT
public:
  explicit TTouchanHistorySet(QObject* parent = nullptr);

  // Loads the completed orders, by Id.
  void OpenCompleted();
  // Makes the current order not started again and clears its completion date, in one statement.
  // True when exactly one row changed; the loaded row then shows the empty status and date and
  // stays in the list. False when the order no longer exists; the row is left as it was.
  bool Reopen();
  // Writes the completion notes of the current order (an empty text stores none). True when
  // exactly one row changed, and the loaded row then shows them; false when the order no longer
  // exists, the row left as it was.
  bool SetComNotes(const QString& notes);

  TField* ComDateFld;
  TField* ComNotesFld;
};
