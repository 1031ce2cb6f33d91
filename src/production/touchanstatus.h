#pragma once
// The life of a production order told by its status text. An order starts with an empty status
// (not started), is put into execution, may be suspended and resumed, and is completed; the
// history reopens a completed order, which then counts as not started again. No other text is
// ever written.
//
// Each list reads the orders of some statuses only; the windows ask these functions instead of
// comparing texts themselves, so that the rules stay in one place.
#include <QString>
#include <optional>

namespace TouchanStatus {
inline const QString NotStarted;                      // empty
inline const QString Running = QStringLiteral("执行");
inline const QString Paused = QStringLiteral("暂停");
inline const QString Completed = QStringLiteral("完工");
}  // namespace TouchanStatus

// One of the four status texts above.
bool IsTouchanStatus(const QString& status);

// The readers of orders and which statuses each takes.
enum class TTouchanReader {
  OrderList,        // every order not completed (empty status included)
  DocumentPicker,   // the order pickers of receipts and issues: in execution only
  RequirementList,  // the material requirement list: in execution only
  History,          // completed only
  Progress,         // every order
};
bool ReaderTakes(TTouchanReader reader, const QString& status);
// The argument of TTouchanSet::OpenByStatus that loads exactly the orders a reader takes (an
// empty text: every order not completed). None for Progress, which reads every order through a
// statement of its own.
std::optional<QString> OpenByStatusArgument(TTouchanReader reader);

// The status commands of the order list's popup menu and whether each is enabled for the
// current order: "暂停" only for an order in execution, "执行" exactly when "暂停" is not,
// "完工" always.
struct TTouchanActions {
  bool Start = false;   // "执行"
  bool Pause = false;   // "暂停"
  bool Finish = false;  // "完工"
};
TTouchanActions EnabledActions(const QString& status);

// Whether a status change records the completion date ("完工" does; every other status clears it).
bool RecordsCompletionDate(const QString& status);
